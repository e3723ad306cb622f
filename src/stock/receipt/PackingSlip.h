#pragma once

#include "frame/Quantity.h"

#include <QList>
#include <QString>

class GoodsReceiptTables;

// A back-office order on its way to the shop, taken as the packing slip of a goods receipt.
struct PackingSlip
{
    struct Line
    {
        QString OL_VA_ID;
        QString VA_NAVN;
        Quantity OL_BESTILT;
        Quantity OL_LEVERT;
    };

    QString OR_ID;
    int Or_Ordretype = 0;
    QList<Line> lines;

    // A direct order's packing-slip quantities are the ordered ones.
    bool IsDirectOrder() const { return Or_Ordretype == 3; }
    // More than a fifth of the order's lines are not received, or of the received lines not on the order;
    // a side without lines differs wholly.
    bool DiffersGreatlyFrom(const GoodsReceiptTables& tables) const;
};
