#pragma once

#include "backoffice/model/GoodsReceiptMessages.h"
#include "frame/Quantity.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

// A delivery chosen in the start dialog of the receipt through the back office's API, read whole from the
// candidates reply before the receipt shows any of it: a reply that lacks a value fails before the window
// changes.
struct ApiDelivery
{
    struct CustomerOrder
    {
        int Or_Id = 0;
        QDateTime Or_Dato;
        QString Ku_Navn;
        Quantity Ol_Bestilt;
        Quantity Ol_Levert;
    };
    struct Line
    {
        int VML_ID = 0;
        TNullable<int> VML_PAKKSEDDEL_ID;
        QString VML_VA_ID;
        QString VML_VA_NAVN;
        Quantity expected;
        // Empty: not counted yet.
        std::optional<Quantity> received;
        QList<CustomerOrder> customerOrders;
    };

    int VM_ID = 0;
    bool VM_BRUK_PAKKSEDDEL = false;
    QList<Line> lines;

    // Every announced delivery with that number; the header takes the purchase order of the last. The
    // received quantities start at the expected ones.
    static ApiDelivery ByDespatchAdvice(const IapiGoodsReceiptCandidatesResponse& reply,
                                        const QString& number);
    // The purchase order; the received quantities start at the expected ones only when the back office
    // accepts automatic goods receipt.
    static ApiDelivery ByPurchaseOrder(const IapiGoodsReceiptCandidatesResponse& reply, int purchaseOrderId);
};
