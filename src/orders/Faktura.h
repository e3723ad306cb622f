#pragma once

#include "backoffice/client/ProductOrderClient.h"
#include "orders/OrderSlips.h"

class PrintJob;

// Has the back office invoice a product order and composes its invoice, or its credit note when nothing
// positive was delivered, for the receipt printer.
class TFaktura
{
public:
    TFaktura(const TapiProductOrderClient& client, OrderSlipShop settings, QLocale locale);

    // Reads the order; another count than one raises.
    void SetOrderId(int orderId);
    int OrderId() const { return fOrderId; }
    // Empty: "dd.MM.yyyy".
    void SetDateFormat(const QString& format) { fDateFormat = format; }
    const IapiProductOrderDto& Order() const { return order_; }

    bool IsEffected() const;
    bool IsInvoiced() const;
    bool IsAnythingDelivered() const;
    bool IsDeliveryComplete() const;
    void SetEffected();
    void CreateInvoice();
    PrintJob Print() const;

private:
    void printHeader(PrintJob& job) const;
    void printLines(PrintJob& job) const;
    void printPayments(PrintJob& job) const;
    QString date(const TNullable<QDateTime>& value) const;
    QString number(Money value, int width) const;
    QString number(double value, int width) const;

    const TapiProductOrderClient& client_;
    const OrderSlipShop fSettings;
    const QLocale locale_;
    int fOrderId = 0;
    QString fDateFormat;
    IapiProductOrderDto order_;
};
