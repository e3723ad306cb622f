/*
 * Decides whether a packing slip and the received lines are too far apart, by matching product
 * numbers in both directions; quantities play no part.
 */
#include "stock/receipt/PackingSlip.h"

#include "stock/receipt/GoodsReceiptTables.h"

namespace {

// More than one fifth; a count of 0 is all of it.
bool aboveOneFifth(int missing, int count)
{
    // Multiplying avoids the rounding of integer division: 1 of 5 compares 5 > 5 and is not above,
    // while 2 of 9 compares 10 > 9 and is.
    return count == 0 || missing * 5 > count;
}

} // namespace

bool PackingSlip::DiffersGreatlyFrom(const GoodsReceiptTables& tables) const
{
    int orderLinesNotReceived = 0;
    for (const Line& line : lines)
        if (tables.LineOf(line.OL_VA_ID) < 0)
            ++orderLinesNotReceived;
    int receivedNotOrdered = 0;
    for (int row = 0; row < tables.LineCount(); ++row) {
        const QString received = tables.Va_IdAt(row);
        bool ordered = false;
        for (const Line& line : lines)
            ordered = ordered || line.OL_VA_ID.trimmed().compare(received, Qt::CaseInsensitive) == 0;
        if (!ordered)
            ++receivedNotOrdered;
    }
    return aboveOneFifth(receivedNotOrdered, tables.LineCount()) ||
           aboveOneFifth(orderLinesNotReceived, int(lines.size()));
}
