#pragma once

#include <QString>

namespace db {
class Connection;
}

// The open period's receipts with returns, read once into a temporary table that the report's sections
// read instead of joining the receipts, their lines and the return reasons again each. Dropped again when
// the report is done.
class XZPeriodLines
{
public:
    // A line's value including VAT, as an expression over ORDRELINJE.
    static const QString LineValue;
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
