#pragma once

#include "frame/Money.h"

#include <map>
#include <set>

namespace db {
class Connection;
}

// The payments of the open period's completed receipts, read in one pass and summed in the till per
// tender, each amount exact as stored, so the report's many payment figures need no scan of their own. The
// receipts paid with a few tenders are kept for the lists that name them.
class XZPeriodPayments
{
public:
    static constexpr qint64 CreditNoteTender = 3, GiftCardTender = 4, CreditTender = 6;

    struct Tender
    {
        qint64 count = 0;
        Money sum;
        // The payments below and above zero.
        Money paidOut, paidIn;
    };

    XZPeriodPayments(db::Connection& connection, const std::set<qint64>& listedTenders);

    // By tender (BT_BF_ID), ascending.
    const std::map<qint64, Tender>& tenders() const { return tenders_; }
    // The tender's figures; all zero when the period has none.
    Tender of(qint64 tender) const;
    Money total() const;
    // The receipts with a payment of a listed tender, ascending.
    const std::set<qint64>& receiptsOf(qint64 tender) const;

private:
    std::map<qint64, Tender> tenders_;
    std::map<qint64, std::set<qint64>> receipts_;
};
