#pragma once

#include "frame/Clock.h"
#include "frame/routines/TimerRow.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

// Where an employee stands at the time clock: the latest effective clock-in and clock-out (null when none)
// and how many rows have no stamped clock-out.
struct TimeClockState
{
    QDateTime ClockedIn;
    QDateTime ClockedOut;
    int OpenRows = 0;

    bool IsIn() const { return OpenRows > 0; }
};

// A stamp waiting for the employee's confirmation: what it writes, kept here until then.
struct PendingStamp
{
    bool In = false;
    QDateTime Time;
    // The new row of a clock-in, or every open row of the employee with this clock-out.
    QList<routines::TimerRow> Rows;
};

// The stamps of one employee at the time clock, on one shop database. A stamp is prepared while the clerk
// looks at it and written only when confirmed, in one short transaction, so nothing is held meanwhile.
class TimeClock
{
public:
    TimeClock(db::Connection& connection, const Clock& clock);

    static TimeClockState Load(db::Connection& connection, const QString& An_Id);
    TimeClockState Load(const QString& An_Id) const { return Load(connection_, An_Id); }

    // The whole hours from the clock-in to the clock-out.
    static int WholeHours(const QDateTime& clockIn, const QDateTime& clockOut);

    // A clock-in at the minute of time; raises "Du kan ikke stemple inn 2 ganger kl. %s" when the employee
    // already has a row stamped in at that minute.
    void PrepareIn(const QString& An_Id, const QDateTime& time, int method);
    // The clock-out of every open row of the employee.
    void PrepareOut(const QString& An_Id, const QDateTime& time, int method);
    const std::optional<PendingStamp>& Pending() const { return pending_; }
    void Discard() { pending_.reset(); }

    // Writes the prepared stamp; the time rules' refusal or a database error reaches the caller and writes
    // nothing. The stamp is no longer pending either way.
    void Confirm();

    // On a Tuesday: the previous ISO week holds registered rows (status 1) of the department's employees.
    bool ApprovalReminderDue(const QDate& today, const QString& department) const;

    // The stamp's minute, as every stamp is kept.
    static QDateTime ToMinute(const QDateTime& moment);

private:
    db::Connection& connection_;
    const Clock& clock_;
    std::optional<PendingStamp> pending_;
};
