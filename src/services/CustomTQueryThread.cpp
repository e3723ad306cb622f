/*
 * Closes forgotten shifts from a worker thread. Execute opens its own connection, selects the open
 * shifts and passes them one by one to signOut, which works out the clock-out moment and writes it
 * if it has been reached. A refused shift becomes a line in FRefusals, while an error in
 * connecting or selecting ends the run through HandleException.
 */
#include "services/CustomTQueryThread.h"

#include "frame/routines/TimerWriter.h"

clockout::TCustomTQueryThread::TCustomTQueryThread(TThreadList& AThreadList, const Clock& clock)
    : TQueryThread(AThreadList)
    , FClock(clock)
{}

QDateTime clockout::TCustomTQueryThread::SignoutMomentOf(const QDateTime& clockIn, const QTime& timeOfDay)
{
    const QDateTime sameDay(clockIn.date(), QTime(timeOfDay.hour(), timeOfDay.minute()));
    // With 03:00 as the time of day, a clock-in at 22:00 gives 03:00 the next day and one at 01:30
    // gives 03:00 the same day. A clock-in at exactly 03:00 gets the next day, so a shift never
    // has zero length.
    return sameDay > clockIn ? sameDay : sameDay.addDays(1);
}

QString clockout::TCustomTQueryThread::OpenShiftsCommand()
{
    // A corrected time goes before the registered one. The ORDRE condition does not depend on the
    // shift: a single matching order makes the whole result empty.
    return QStringLiteral("SELECT %1 FROM TIMER WHERE COALESCE(TI_KORRIGERTTIDUT, TI_TIDUT) IS NULL "
                          "AND COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) < ? AND TI_STATUS < 16 "
                          "AND NOT EXISTS (SELECT 1 FROM ORDRE WHERE OR_STATUS = 0 AND OR_OP_ID IS NULL) "
                          "ORDER BY TI_ID")
        .arg(routines::TimerRow::columns().join(QStringLiteral(", ")));
}

void clockout::TCustomTQueryThread::Execute()
{
    FException = nullptr;
    try {
        // Opened and closed on this thread, which alone uses it.
        db::Connection session(POSConnectionString());
        // Read once, so the selection and all shifts are judged against the same moment.
        const QDateTime now = FClock.now();
        const db::Rows shifts = session.query(Command, {now});
        for (int row = 0; row < shifts.size(); ++row)
            signOut(session, shifts, row, now);
    } catch (...) {
        HandleException();
    }
}

void clockout::TCustomTQueryThread::signOut(db::Connection& session, const db::Rows& shifts, int row,
                                            const QDateTime& now)
{
    routines::TimerRow shift = routines::TimerRow::read(shifts, row);
    const QDateTime signOut = SignoutMomentOf(shift.effectiveIn(), AutoSignoutTime);
    // Its time is still to come: the next day's check closes it.
    if (signOut > now)
        return;
    // The moment itself is written, not the time of this run, so a late check still gives the same
    // clock-out.
    shift.TI_TIDUT = signOut;
    shift.TI_UTMETODE = 2;
    try {
        routines::TimerWriter(session, FClock).update(shift);
    } catch (const std::exception& refusal) {
        // Exception has its own message text; other errors are read as UTF-8. The loop then
        // continues with the next shift.
        const auto* known = dynamic_cast<const Exception*>(&refusal);
        FRefusals.append(QStringLiteral("Kunne ikke stemple ut %1 (stempling %2): %3")
                             .arg(shift.TI_AN_ID, QString::number(shift.TI_ID),
                                  known ? known->message() : QString::fromUtf8(refusal.what())));
    }
}
