#pragma once

#include "frame/Quantity.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

class GoodsReceiptTables;
class PrintJob;
namespace db {
class Rows;
}

// The shop and the receipt on the head of every goods-receipt slip.
struct GoodsReceiptSlipHead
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
    qint64 VM_ID = 0;
    QString VM_REFERANSE;
    // The receipt-printer templates' folder ("Report").
    QString reportFolder;
    QLocale locale;
};

// A customer order waiting for goods of the receipt, with its lines, for the pick lists.
struct WaitingCustomerOrder
{
    struct Line
    {
        QString Va_Id;
        QString Navn;
        Quantity Bestilt;
        Quantity Levert;
        Quantity ReceivedNow; // of this product in the receipt; 0: not received now
    };
    int Or_Id = 0;
    QDate Or_Dato;
    QString Ku_Navn;
    QString Or_DeresRef;
    QString Ku_Mobil;
    QString Ku_Epost;
    QList<Line> lines;
};

// The slips of the goods receipt on the receipt printer.
class GoodsReceiptSlips
{
public:
    explicit GoodsReceiptSlips(GoodsReceiptSlipHead head)
        : head_(std::move(head))
    {}

    enum class Kind
    {
        GoodsReceipt,
        InternalConsume,
        DestroyedProduct
    };

    // The overview of the receipt ("Utskrift"), with the template "ProductDelivery.txt".
    PrintJob Overview(const GoodsReceiptTables& tables, Kind kind) const;
    // The customer orders that hold received goods; an empty job when there are none.
    PrintJob BackOrders(const db::Rows& rows) const;
    // The lines whose received quantity differs from the packing slip, with "ProductDeliveryDifference.txt".
    PrintJob Deviations(const GoodsReceiptTables& tables) const;
    // The first slip of the pick lists, then one pick list per order.
    QList<PrintJob> PickLists(const QList<WaitingCustomerOrder>& orders) const;
    // The template's header (an empty line without a template), the shop and the receipt, which every slip
    // of a receipt begins with.
    void shopAndReceipt(PrintJob& job, const QString& templateFile) const;

private:
    QString number(Quantity value) const;

    GoodsReceiptSlipHead head_;
};
