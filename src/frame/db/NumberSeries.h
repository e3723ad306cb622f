#pragma once

#include <QString>

namespace db {

class Connection;

// The named number series of table LEDIGID: every integer key the till creates comes from one.
class NumberSeries
{
public:
    explicit NumberSeries(Connection& connection)
        : connection_(connection)
    {}

    // The series' next free number, advanced past it in the same statement: atomic on any number of
    // connections, and part of the caller's transaction when one is open. A series without a row starts
    // at 1. A series whose next number would not fit its column is at its end: raises "Nummerserien ...
    // er brukt opp" and stays as it is.
    qint64 GetID(const QString& series);
    // The next free number without taking it; 0 for a series without a row.
    qint64 nextFree(const QString& series);
    // Sets the series' next free number, creating the series when missing; errors are reported, not raised.
    void SetNumberSeries(const QString& series, qint64 number);
    // Keeps the draft and cancelled receipt series at least 1 000 000 and 10 000 000 above "OR_ID"; where
    // that passes the column's end they stand at the end, so they refuse rather than meet "OR_ID".
    void EnsureOrderNumberSeries();

    // Raises "Nummerseriene er ikke synkronisert ..." when the settings row says the series are not in
    // line with the back office, unless the check is to be ignored.
    void CheckSynchronised(bool ignoreNumberSeriesCheck);

private:
    Connection& connection_;
};

} // namespace db
