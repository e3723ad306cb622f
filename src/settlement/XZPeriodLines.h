#pragma once

#include <QString>

namespace db {
class Connection;
}

// The open period's payments of completed receipts and its receipts with returns, each read once into a
// temporary table that the report's sections scan instead of joining the receipts again each. Dropped
// again when the report is done.
class XZPeriodLines
{
public:
    // A line's value including VAT, as an expression over ORDRELINJE.
    static const QString LineValue;
    // The payments of the period's receipts, in receipt then payment order: OR_ID, BT_ID, BT_BF_ID, BT_BELOP.
    static const QString Payments;
    // The receipts with a kept line given a return reason, each once: OR_ID, OR_AN_ID.
    static const QString ReturnReceipts;

    explicit XZPeriodLines(db::Connection& connection);
    ~XZPeriodLines();
    XZPeriodLines(const XZPeriodLines&) = delete;
    XZPeriodLines& operator=(const XZPeriodLines&) = delete;

private:
    void drop();

    db::Connection& connection_;
};
