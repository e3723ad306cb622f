/*
 * Turns a clock-in or clock-out into rows of TIMER in two steps. PrepareIn and PrepareOut read the
 * database and build a stamp in pending_, replacing whatever was prepared before; Confirm takes it
 * out and writes it in one transaction. Load and ApprovalReminderDue only read, and both put a
 * corrected time before the stamped one.
 */
#include "timeclock/TimeClock.h"

#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/routines/TimerWriter.h"

#include <QLocale>

TimeClock::TimeClock(db::Connection& connection, const Clock& clock)
    : connection_(connection)
    , clock_(clock)
{}

TimeClockState TimeClock::Load(db::Connection& connection, const QString& An_Id)
{
    // An employee without rows still gets one result row, its sum null, which reads as 0 open
    // rows. Open is judged by TI_TIDUT alone, so a row with only a corrected clock-out still
    // counts as open.
    const db::Rows rows = connection.query(
        QStringLiteral(
            "SELECT MAX(COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN)) AS SISTINN, "
            "MAX(COALESCE(TI_KORRIGERTTIDUT, TI_TIDUT)) AS SISTUT, "
            "SUM(CASE WHEN TI_TIDUT IS NULL THEN 1 ELSE 0 END) AS APNE FROM TIMER WHERE TI_AN_ID = ?"),
        {An_Id.trimmed()});
    return {rows.dateTime(0, QStringLiteral("SISTINN")), rows.dateTime(0, QStringLiteral("SISTUT")),
            rows.value(0, QStringLiteral("APNE")).toInt()};
}

int TimeClock::WholeHours(const QDateTime& clockIn, const QDateTime& clockOut)
{
    // Integer division drops the started hour: 08:00 to 15:59 is 28740 seconds, which gives 7.
    return int(clockIn.secsTo(clockOut) / 3600);
}

QDateTime TimeClock::ToMinute(const QDateTime& moment)
{
    // 08:15:42 becomes 08:15:00. PrepareIn finds a second stamp by equality, which works only
    // while stored times carry no seconds.
    return QDateTime(moment.date(), QTime(moment.time().hour(), moment.time().minute()));
}

void TimeClock::PrepareIn(const QString& An_Id, const QDateTime& time, int method)
{
    const QDateTime minute = ToMinute(time);
    const db::Rows twice =
        connection_.query(QStringLiteral("SELECT TI_ID FROM TIMER WHERE TI_AN_ID = ? AND TI_TIDINN = ?"),
                          {An_Id.trimmed(), minute});
    if (!twice.isEmpty())
        throw Exception(QStringLiteral("Du kan ikke stemple inn 2 ganger kl. %1")
                            .arg(QLocale().toString(minute, QStringLiteral("dddd d. MMM hh:mm"))));
    routines::TimerRow row;
    row.TI_AN_ID = An_Id.trimmed();
    row.TI_TIDINN = minute;
    row.TI_INNMETODE = method;
    // Status 1 is what ApprovalReminderDue counts. TI_ID stays unset until Confirm, so a discarded
    // stamp uses up no number.
    row.TI_STATUS = 1;
    pending_ = PendingStamp{true, minute, {row}};
}

void TimeClock::PrepareOut(const QString& An_Id, const QDateTime& time, int method)
{
    const QDateTime minute = ToMinute(time);
    const db::Rows open =
        connection_.query(QStringLiteral("SELECT %1 FROM TIMER WHERE TI_AN_ID = ? AND TI_TIDUT IS NULL")
                              .arg(routines::TimerRow::columns().join(QStringLiteral(", "))),
                          {An_Id.trimmed()});
    // With no open row the stamp is still pending, with an empty list.
    PendingStamp stamp{false, minute, {}};
    for (int i = 0; i < open.size(); ++i) {
        routines::TimerRow row = routines::TimerRow::read(open, i);
        row.TI_TIDUT = minute;
        row.TI_UTMETODE = method;
        stamp.Rows.append(row);
    }
    pending_ = stamp;
}

void TimeClock::Confirm()
{
    if (!pending_)
        return;
    // Taken out before the write, so an exception below leaves nothing pending and a new attempt
    // must prepare the stamp again.
    PendingStamp stamp = *pending_;
    pending_.reset();
    routines::TimerWriter writer(connection_, clock_);
    db::Transaction transaction(connection_);
    if (stamp.In) {
        stamp.Rows.first().TI_ID = int(db::NumberSeries(connection_).GetID(QStringLiteral("TI_ID")));
        writer.insert(stamp.Rows);
    } else {
        writer.update(stamp.Rows);
    }
    transaction.commit();
}

bool TimeClock::ApprovalReminderDue(const QDate& today, const QString& department) const
{
    if (today.dayOfWeek() != Qt::Tuesday)
        return false;
    // Today is a Tuesday, so yesterday is Monday. On Tuesday the 14th the range runs from Monday
    // the 6th at 00:00 up to, but not including, Monday the 13th at 00:00.
    const QDate thisMonday = today.addDays(-1);
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT COUNT(*) FROM TIMER JOIN ANSATT ON AN_ID = TI_AN_ID WHERE TI_STATUS = 1 "
                       "AND AN_AVDNR = ? AND COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) >= ? "
                       "AND COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) < ?"),
        {department.trimmed(), QDateTime(thisMonday.addDays(-7), QTime(0, 0)),
         QDateTime(thisMonday, QTime(0, 0))});
    return rows.value(0, 0).toInt() > 0;
}
