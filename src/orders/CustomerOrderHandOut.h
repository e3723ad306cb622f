#pragma once

#include "backoffice/client/ProductOrderClient.h"
#include "backoffice/client/ProductOrderDeliveryClient.h"
#include "orders/OrderListTables.h"
#include "orders/OrderSlips.h"

#include <functional>
#include <QLocale>
#include <QMap>

class Clock;
class PrintJob;
class Prompter;
namespace db {
class Connection;
}

// One line of a customer order being handed out: what was ordered, delivered before and handed out now.
struct HandOutLine
{
    int Ol_Id = 0;
    int Ol_Or_Id = 0;
    QString Ol_Va_Id;
    QString Ol_Navn;
    Quantity Ol_Bestilt;
    Quantity Ol_Levert;
    Quantity Ol_UtlevertNaa;
    Money Ol_Pris;
    Percent Ol_Rabatt;
    Percent Ol_Mvasats;
    Money Ol_Linjesum;

    // Empty (0) while nothing is delivered, 2 when all is, 1 in between.
    int Ol_Status() const;
    Money LevertNaaLinjeTotal() const;
    Money LevertTidligereLinjeTotal() const;
    Money LevertLinjeTotal() const { return LevertNaaLinjeTotal() + LevertTidligereLinjeTotal(); }
};

// The order's amounts delivered before and now against what the customer paid.
struct HandOutOrder
{
    ListedOrder head;
    Money Or_Belop_Tidl_Utlevert;
    Money Or_Belop_Utlevert_Naa;

    Money Or_Belop_Utlevert_Total() const { return Or_Belop_Tidl_Utlevert + Or_Belop_Utlevert_Naa; }
    Money Or_Saldo() const { return head.Or_BetaltBelop - Or_Belop_Utlevert_Total(); }
};

// What the hand-out reaches of the till and the back office.
struct CustomerOrderHandOutParts
{
    const TapiProductOrderClient& productOrders;
    const TapiProductOrderDeliveryClient& deliveries;
    Prompter& prompter;
    const Clock& clock;
    QLocale locale;
    bool IgnoreEan13DeCoding = false;
    bool EnableCreateInvoice = false;
    bool EnablePrintInvoice = false;
    // "SignaturePad"/"Enabled".
    bool signaturePadEnabled = false;
    // The shop database's products: whether the number is one, and the product of an alias (empty: none).
    std::function<bool(const QString& Va_Id)> productExists = {};
    std::function<QString(const QString& alias)> productOfAlias = {};
    // Captures the customer's signature on the pad into the file; the file name, empty when cancelled.
    std::function<QString(const QString& title, const QString& prompt, const QString& file)>
        captureSignature = {};
    // "signature_delivery.jpg" in the program folder.
    QString signatureFile = {};
    OrderSlipParts slips = {};
    std::function<void(const PrintJob& job)> printSlip = {};
    // The shop database, which keeps the record of the delivery's booking.
    db::Connection* shop = nullptr;
    // How long the delivery's answer is waited for.
    int deliveryWaitMs = 30000;
};

// The hand-out of a customer order's items, in one or more parts: the products scanned or the quantities
// set, the balance against the payments, the customer's signature, the delivery booked in the back office,
// the slip, and the invoice offered once all is delivered and settled.
class CustomerOrderHandOut
{
public:
    explicit CustomerOrderHandOut(CustomerOrderHandOutParts parts);

    // Reads the order with its customer, lines and payments; raises unless exactly one came back.
    void LoadOrder(int Or_Id);
    bool IsLoaded() const { return loaded_; }

    const HandOutOrder& order() const { return order_; }
    const QList<HandOutLine>& lines() const { return lines_; }
    // "Alt er betalt", "Kunde har tilgode" or "Kunde er skyldig".
    QString BalanceRemark() const;

    // A scanned or keyed product: one more of it handed out on the first line that carries it; returns that
    // line's row. Told and -1 when the product is unknown or not on the order; raises when that line is full.
    int ScanProduct(const QString& text);
    // "Endre antall" on a line: the quantity handed out now; raises when more than ordered would be
    // delivered, or more taken back than was delivered.
    void SetQuantity(int row, Quantity quantity);

    // "OK": checked, asked, signed, booked, printed and the invoice offered; true once the hand-out is done,
    // false when the clerk declined. A refusal raises and leaves the quantities as they were.
    bool HandOut(const QString& An_Id, const QString& An_Navn);
    bool DigitallySigned() const { return DigitallySigned_; }

private:
    void SumDeliveredAmounts();
    void CheckBeforeHandOut() const;
    void CaptureSignature();
    // Books the delivery once: after an answer that did not come, the back office's order is asked whether
    // it holds the delivery before it is sent again.
    void RegisterDelivery(const QString& An_Id);
    void sendDelivery(const QString& An_Id);
    // Whether the order's lines hold what was sent on top of what they held before; raises when they show
    // neither.
    bool deliveryRegistered() const;
    void PrintHandOutSlip(const QString& An_Navn) const;
    bool IsOrderFullyDelivered() const;
    void InvoiceAfterHandOut() const;

    CustomerOrderHandOutParts parts_;
    HandOutOrder order_;
    QList<HandOutLine> lines_;
    bool loaded_ = false;
    QString fSignatureFileName;
    bool DigitallySigned_ = false;
    // The record of this hand-out's booking, named at its first attempt; the quantities last sent by line.
    QString deliveryReference_;
    QMap<int, Quantity> sent_;
};
