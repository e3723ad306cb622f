/*
 * Keeps the arithmetic of a customer order return on a list of rows. Earlier credit notes are
 * deducted first, since they lower the room that countOne checks when items are scanned; announced
 * quantities are only noted and do not affect that room. The rows with a positive count are
 * finally turned into the lines of the return sale. Products are matched on trimmed ids, and where
 * several rows hold the same product, list order decides which is used first.
 */
#include "returns/CustomerOrderReturnLines.h"

#include "sales/LineAmounts.h"

#include <algorithm>

namespace {

bool sameProduct(const OrderReturnRow& row, int orderId, const QString& Va_Id)
{
    return (orderId == 0 || row.Ol_Or_Id == orderId) && row.Ol_Va_Id.trimmed() == Va_Id.trimmed();
}

} // namespace

Money OrderReturnRow::Ol_PrisInklMva() const
{
    // The price is handed over as standing at the default Percent() rate and is moved to the row's
    // own rate.
    return LineAmounts::MovedToRate(Ol_Pris, Percent(), Ol_Mvasats);
}

std::optional<int> OrderReturnRow::Ol_Status() const
{
    const Quantity total = Ol_ReturAntall + Ol_AlleredeReturnert;
    // Tested first, so a row with nothing delivered and nothing returned gives 0, not 1. With 3
    // delivered, 1 returned before and 2 counted now, the total of 3 also gives 0; with only the 1
    // it gives 2.
    if (Ol_Levert == total)
        return 0;
    if (total.isZero())
        return 1;
    if (total.isPositive())
        return 2;
    return std::nullopt;
}

void CustomerOrderReturnLines::deductCredited(int orderId, const QString& Va_Id, Quantity returned)
{
    for (OrderReturnRow& row : rows) {
        if (!returned.isPositive())
            return;
        if (!sameProduct(row, orderId, Va_Id) || !row.Ol_MaksReturAntall().isPositive())
            continue;
        // Rows delivering 2 and 3 with 4 to deduct lose 2 and 2, leaving room for 1 on the second.
        // Whatever exceeds the room of all matching rows is dropped.
        const Quantity taken = std::min(returned, row.Ol_MaksReturAntall());
        row.Ol_AlleredeReturnert += taken;
        returned -= taken;
    }
}

void CustomerOrderReturnLines::announce(int orderId, const QString& Va_Id, Quantity announced, int reasonId,
                                        const QString& reasonName)
{
    for (OrderReturnRow& row : rows) {
        if (!sameProduct(row, orderId, Va_Id))
            continue;
        // Announced quantities add up over several notes and are not capped by the room left,
        // while a later non-zero reason replaces the earlier one.
        row.Ol_ForhaandsmeldtAntall += announced;
        if (reasonId != 0) {
            row.Ol_Retur_Gr_Id = reasonId;
            row.Ol_Retur_Gr_Navn = reasonName;
        }
        return;
    }
}

int CustomerOrderReturnLines::countOne(const QString& Va_Id, QString* refusal)
{
    for (int index = 0; index < rows.size(); ++index) {
        OrderReturnRow& row = rows[index];
        // A whole unit must fit, so a row with 0.5 left is passed over. With 3 delivered and 1
        // returned before, two scans land here and the third goes to the next matching row, or is
        // refused.
        if (row.Ol_Va_Id.trimmed() != Va_Id.trimmed() ||
            row.Ol_ReturAntall + Quantity::fromUnits(1) > row.Ol_MaksReturAntall())
            continue;
        row.Ol_ReturAntall += Quantity::fromUnits(1);
        return index;
    }
    *refusal = TooManyReturnedText;
    return -1;
}

bool CustomerOrderReturnLines::hasProduct(const QString& Va_Id) const
{
    return std::any_of(rows.begin(), rows.end(),
                       [&](const OrderReturnRow& row) { return row.Ol_Va_Id.trimmed() == Va_Id.trimmed(); });
}

Quantity CustomerOrderReturnLines::counted() const
{
    Quantity sum;
    for (const OrderReturnRow& row : rows)
        sum += row.Ol_ReturAntall;
    return sum;
}

bool CustomerOrderReturnLines::anyCounted() const
{
    return std::any_of(rows.begin(), rows.end(),
                       [](const OrderReturnRow& row) { return !row.Ol_ReturAntall.isZero(); });
}

ProductOrderReturn CustomerOrderReturnLines::toProductOrderReturn(std::optional<qint64> orderId) const
{
    ProductOrderReturn order;
    order.orderId = orderId;
    // Uncounted rows are left out, so the result has no lines when nothing was counted.
    for (const OrderReturnRow& row : rows)
        if (row.Ol_ReturAntall.isPositive())
            order.lines.append(ProductOrderReturnLine{row.Ol_Va_Id, row.Ol_ReturAntall, row.Ol_Rabatt,
                                                      row.Ol_PrisInklMva(), row.Ol_Mvasats});
    return order;
}
