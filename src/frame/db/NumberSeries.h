#pragma once

#include "frame/db/Connection.h"

#include <QString>

namespace db {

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
    // The first of `count` consecutive numbers of the series, taken as GetID takes one.
    qint64 GetIDs(const QString& series, int count);
    // The first of `count` consecutive numbers for rows that a later durable commit on this connection
    // writes. Outside a transaction they are drawn in a short one of their own, so the series' row, which
    // every till needs, is held for that statement only; its commit does not wait for the disk, since the
    // later commit writes the log past it: a crash before then loses numbers nobody has used. Numbers whose
    // rows are never written are left unused. Inside an open transaction they are drawn in it.
    qint64 DrawAhead(const QString& series, int count);
    // DrawAhead's statement on PostgreSQL, for a caller that sends it on its own just ahead of its
    // transaction's beginning, in the same round trip; drawnAhead gives the first number from its rows and
    // raises as DrawAhead does at the series' end.
    GroupedStatement drawAheadStatement(const QString& series, int count) const;
    static qint64 drawnAhead(const Rows& rows, const QString& series);
    // Gives back the `count` numbers from `first` when no number was drawn after them, so a caller that
    // could not use them leaves no gap where it can.
    void GiveBack(const QString& series, qint64 first, int count);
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
