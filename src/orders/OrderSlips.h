#pragma once

#include "orders/OrderListTables.h"

#include <functional>
#include <QDateTime>
#include <QLocale>

class PrintJob;

// A line of the hand-out slip of a customer order: the quantity handed out now.
struct HandedOutLine
{
    QString Ol_Va_Id;
    QString Ol_Navn;
    Quantity Ol_UtlevertNaa;
};

// The shop on the head of an order slip.
struct OrderSlipShop
{
    QString IN_NAVN;
    QString IN_ADR1;
    QString IN_ADR2;
    QString IN_ADR3;
    QString IN_ORGNR;
    QString IN_TELEFON;
    QString IN_KASSENR;
};

// What the slips of the order list are printed with.
struct OrderSlipParts
{
    OrderSlipShop shop;
    // The template folder's "PickList.txt" and "PackingList.txt".
    QString reportFolder;
    QDateTime now;
    QString An_Navn;
    // The till's decimal separator and date format.
    QLocale locale;
    // "SignaturePad"/"Enabled".
    bool signaturePadEnabled = false;
    // Asks the customer to sign this hand-out of the order; the picture file written, or empty when none
    // was captured.
    std::function<QString(int Or_Id)> captureSignature;
    int signaturePrintWidth = 0;
};

// The pick list, the packing list and the hand-out slip of one order on the receipt printer.
class OrderSlips
{
public:
    explicit OrderSlips(OrderSlipParts parts)
        : parts_(std::move(parts))
    {}

    PrintJob PickList(const ListedOrder& order, const QList<ListedOrderLine>& lines) const;
    // A hand-out slip with the customer's acknowledgement when signatureSection; a packing list otherwise.
    PrintJob PackingList(const ListedOrder& order, const QList<ListedOrderLine>& lines, bool asHandOut,
                         bool signatureSection) const;
    // The pick list of a web order of the back-office database: the ordered quantities under the customer's
    // address.
    PrintJob WebOrderPickList(const ListedOrder& order, const QList<ListedOrderLine>& lines) const;
    // The hand-out slip of a customer order: the lines handed out now, signed digitally with the picture
    // file, on paper when it is empty.
    PrintJob HandOutSlip(const ListedOrder& order, const QList<HandedOutLine>& lines,
                         const QString& signatureFile) const;

private:
    void beginning(PrintJob& job, const QString& templateFile) const;
    void title(PrintJob& job, const QString& title) const;
    void ending(PrintJob& job, int Or_Id) const;
    void customerBlock(PrintJob& job, const ListedOrder& order) const;
    void acknowledgement(PrintJob& job, const QString& signatureFile) const;
    QString quantity(Quantity value) const;

    OrderSlipParts parts_;
};
