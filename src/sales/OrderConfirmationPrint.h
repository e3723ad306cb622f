#pragma once

#include "backoffice/model/AddressMessages.h"
#include "backoffice/model/ProductOrderMessages.h"

#include <functional>
#include <optional>
#include <QLocale>

class IReceiptPrinter;
class Ordre;

// The parts every receipt-printer document of the sales screen shares, from the document's template.
class IReceiptDocumentHead
{
public:
    virtual ~IReceiptDocumentHead() = default;
    virtual void PrintHeader(IReceiptPrinter& printer, bool ACopy) = 0;
    virtual void PrintColumnHeading(IReceiptPrinter& printer) = 0;
};

struct OrderConfirmationServices
{
    Ordre& ordre;
    IReceiptPrinter& printer;
    IReceiptDocumentHead& head;
    // The back office's active department whose customer this is; none when it knows no such shop.
    std::function<std::optional<QString>(int customerId)> shopName;
    // Hands the printer's port back to the customer display.
    std::function<void()> displayBack;
};

// "ORDREBEKREFTELSE": an internet order's lines, totals, VAT and delivery on the receipt printer.
class OrderConfirmationPrint
{
public:
    explicit OrderConfirmationPrint(OrderConfirmationServices services, QLocale locale = QLocale());

    void PrintInterntOrderConfirmation(const IapiProductOrderDto& order);

    // The address with type 2, else the first one; none for an empty list.
    static IapiAddressDto SelectDeliveryAddress(const QList<IapiAddressDto>& addresses);

private:
    void printDelivery(const IapiProductOrderDto& order);

    OrderConfirmationServices s_;
    QLocale locale_;
};
