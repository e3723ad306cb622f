#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

class PrintJob;
class PurchaseOrderTables;

// The shop and the order on the head of the purchase-order slip.
struct PurchaseOrderSlipHead
{
    QString IN_NAVN;
    QString IN_ADR1;
    QString IN_ADR2;
    QString IN_ADR3;
    QString IN_ORGNR;
    QString IN_TELEFON;
    QString IN_KASSENR;
    QDateTime now;
    QString An_Navn;
    QString Ku_Navn;
    // The back office's order made through its database; -1 when none.
    qint64 Created_Lumora_Or_Id = -1;
    // The receipt-printer templates' folder ("Report").
    QString reportFolder;
    QLocale locale;
};

// The overview of a purchase order on the receipt printer, under the template "ProductOrder.txt".
class PurchaseOrderSlip
{
public:
    explicit PurchaseOrderSlip(PurchaseOrderSlipHead head)
        : head_(std::move(head))
    {}

    PrintJob Overview(const PurchaseOrderTables& tables) const;

private:
    PurchaseOrderSlipHead head_;
};
