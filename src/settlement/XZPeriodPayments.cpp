/*
 * Fills two maps from a single query in the constructor, figures per tender and receipt ids per
 * listed tender; the other methods only look up or add what is held, without going to the database
 * again.
 */
#include "settlement/XZPeriodPayments.h"

#include "frame/db/EngineRowCursor.h"

XZPeriodPayments::XZPeriodPayments(db::Connection& connection, const std::set<qint64>& listedTenders)
{
    // Each listed tender gets an empty set up front, so receiptsOf finds it even when the period
    // has no such payment.
    for (const qint64 tender : listedTenders)
        receipts_[tender];
    db::EngineRowCursor row(connection,
                            QStringLiteral("SELECT OR_ID, BT_BF_ID, BT_BELOP FROM BETALING JOIN ORDRE ON "
                                           "(BT_OR_ID=OR_ID) WHERE OR_OP_ID IS NULL AND OR_STATUS=0"),
                            db::EngineRowCursor::Delivery::AsSent);
    row.run({});
    while (row.next()) {
        const qint64 tender = row.integer(1);
        Tender& t = tenders_[tender];
        ++t.count;
        const Money amount = Money::fromSqlValue(row.value(2));
        t.sum += amount;
        if (amount.isNegative())
            t.paidOut += amount;
        else if (amount.isPositive())
            t.paidIn += amount;
        if (const auto listed = receipts_.find(tender); listed != receipts_.end())
            listed->second.insert(row.integer(0));
    }
}

XZPeriodPayments::Tender XZPeriodPayments::of(qint64 tender) const
{
    const auto found = tenders_.find(tender);
    return found == tenders_.end() ? Tender() : found->second;
}

// The tender must be one listed in the constructor; for others at() throws std::out_of_range.
const std::set<qint64>& XZPeriodPayments::receiptsOf(qint64 tender) const
{
    return receipts_.at(tender);
}

Money XZPeriodPayments::total() const
{
    Money sum;
    for (const auto& [tender, figures] : tenders_)
        sum += figures.sum;
    return sum;
}
