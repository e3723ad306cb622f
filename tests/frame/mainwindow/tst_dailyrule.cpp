/*
 * Checks the rule that decides whether a daily job should run at a given tick. A rule is made from
 * a time of day and the moment the program started. IsDue then answers for each tick, and the
 * caller reports a run with MarkRun, without which the rule would not know that the day's run is
 * done.
 */
#include "frame/mainwindow/DailyRule.h"
#include "support/main/TestMain.h"

#include <QDateTime>
#include <QTest>

namespace {

const QDate today(2026, 3, 5);

// The text must include milliseconds, or the parsed time is invalid.
QDateTime at(const QString& time, int dayOffset = 0)
{
    return QDateTime(today.addDays(dayOffset), QTime::fromString(time, QStringLiteral("HH:mm:ss.zzz")));
}

} // namespace

class TestDailyRule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dueOnlyInItsWindowOrWhenMissedWhileRunning_data()
    {
        QTest::addColumn<QString>("timeOfDay");
        QTest::addColumn<QDateTime>("programStart");
        QTest::addColumn<QDateTime>("lastRun"); // invalid: never ran in this run
        QTest::addColumn<QDateTime>("tick");
        QTest::addColumn<bool>("due");

        const QDateTime morning = at("06:00:00.000");
        QTest::newRow("at its time") << "08:00:00" << morning << QDateTime() << at("08:00:00.000") << true;
        QTest::newRow("10 s late still in the window")
            << "08:00:00" << morning << QDateTime() << at("08:00:10.000") << true;
        QTest::newRow("before its time")
            << "08:00:00" << morning << QDateTime() << at("07:59:59.999") << false;
        QTest::newRow("missed while running: next tick of the day")
            << "08:00:00" << morning << QDateTime() << at("09:30:00.000") << true;
        // The program started 11 seconds after the job's time, so that run is not made up for. In
        // the next row it started only 3 seconds after, and the job still runs.
        QTest::newRow("passed before the program started")
            << "08:00:00" << at("08:00:11.000") << QDateTime() << at("08:00:12.000") << false;
        QTest::newRow("started within the window")
            << "08:00:00" << at("08:00:03.000") << QDateTime() << at("08:00:06.000") << true;
        QTest::newRow("ran today already")
            << "08:00:00" << morning << at("08:00:02.000") << at("08:00:05.000") << false;
        // Only 23 hours, 59 minutes and 57 seconds have passed since the last run, yet the job is
        // due. Waiting for a full 24 hours would make it slip later from day to day.
        QTest::newRow("ran yesterday a little later in the minute")
            << "08:00:00" << at("06:00:00.000", -2) << at("08:00:05.000", -1) << at("08:00:02.000") << true;
        QTest::newRow("midnight means unused")
            << "00:00:00" << morning << QDateTime() << at("10:00:00.000") << false;
        // An empty text gives an invalid QTime, which must never be due.
        QTest::newRow("no time at all") << "" << morning << QDateTime() << at("10:00:00.000") << false;
    }
    void dueOnlyInItsWindowOrWhenMissedWhileRunning()
    {
        QFETCH(QString, timeOfDay);
        QFETCH(QDateTime, programStart);
        QFETCH(QDateTime, lastRun);
        QFETCH(QDateTime, tick);
        QFETCH(bool, due);
        DailyRule rule(QTime::fromString(timeOfDay, QStringLiteral("HH:mm:ss")), programStart);
        // Rows without a last run leave the rule in the state its constructor gave it.
        if (lastRun.isValid())
            rule.MarkRun(lastRun);
        QCOMPARE(rule.IsDue(tick), due);
    }

    void runsOnceForEachDaysTime()
    {
        DailyRule rule(QTime(22, 0), at("07:00:00.000"));
        int runs = 0;
        // Ticks every 3 seconds over two days, the clock once set back an hour after a run.
        QDateTime tick = at("07:00:00.000");
        bool setBack = false;
        while (tick < at("07:00:00.000", 2)) {
            if (rule.IsDue(tick)) {
                rule.MarkRun(tick);
                ++runs;
                // The first run comes at 22:00:00, and the clock then goes back to 21:00:00. The
                // ticks pass 22:00 again on the same day, which must not count as another run.
                // Setting back just once lets the loop reach its end.
                if (!setBack) {
                    tick = tick.addSecs(-3600);
                    setBack = true;
                }
            }
            tick = tick.addSecs(3);
        }
        // 22:00 occurs on two dates between 07:00 on the first day and 07:00 two days later.
        QCOMPARE(runs, 2);
    }

    void startsADayBeforeTheProgram()
    {
        const DailyRule rule(QTime(8, 0), at("10:00:00.000"));
        // Before any run is marked, the last run is taken to be exactly one day before the program
        // started.
        QCOMPARE(rule.LastRun(), at("10:00:00.000", -1));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDailyRule)
#include "tst_dailyrule.moc"
