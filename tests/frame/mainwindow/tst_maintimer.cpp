/*
 * Drives TMainTimer through minutes, hours and days of a simulated clock, without real waiting or
 * threads. TimerTill joins the timer to a manual clock, a fake host and a fake thread factory; the
 * tests set their fields, tick the timer and read the counters and PendingWork. The timer itself
 * only notes a reboot or an upgrade check there, while settlements and the closing for a new
 * settings file go to the host, and periodic checks go through the factory. Order matters: the
 * clock is moved first, then the timer is ticked.
 */
#include "frame/mainwindow/MainTimer.h"
#include "frame/mainwindow/ThreadList.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"

#include <QDateTime>
#include <QStringList>
#include <QTest>

namespace {

class FakeHost final : public IMainTimerHost
{
public:
    QString clock;
    bool salesScreen = false;
    bool mainWindowActive = true;
    bool timeClockVisible = true;
    bool terminating = false;
    bool iniWaiting = false;
    bool iniCheckFails = false;
    int closedForIni = 0;
    int reconciliations = 0;
    QStringList textLog;
    QStringList errors;

    QString ClockText() const override { return clock; }
    // Stores the text where ClockText() reads it, so the timer gets back what it last showed, as
    // from a real clock display.
    void ShowClock(const QString& text) override { clock = text; }
    bool SalesScreenExists() override { return salesScreen; }
    bool MainWindowIsActive() override { return mainWindowActive; }
    bool TimeClockActionVisible() override { return timeClockVisible; }
    bool AppIsTerminating() override { return terminating; }
    bool ReplaceIniFileFromDatabase() override
    {
        if (iniCheckFails)
            throw std::runtime_error("database gone");
        // Hands over the waiting file once: the first call gives true and clears the flag, later
        // calls give false. The flag therefore also tells a test whether this method was called at
        // all.
        return std::exchange(iniWaiting, false);
    }
    void CloseForNewIniFile() override { ++closedForIni; }
    void StartAutomaticReconciliation() override { ++reconciliations; }
    void PauseWithEvents(int) override {}
    void AddToLogFile(const QString& text) override { textLog.append(text); }
    // Keeps the context alone, which is enough to tell which check failed.
    void LogError(const std::exception&, const QString& context) override { errors.append(context); }
    db::DataLink ShopDataLink() override { return db::DataLink::sqlite(QStringLiteral("shop.db")); }
    void MessageCheckDone(IWorkerThread&) override {}
    void SyncThreadDone(IWorkerThread&) override {}
};

// Holds a reference to a flag in FakeThreads, not a copy, so a test can finish a check after the
// timer has taken the checker. The flag must outlive the checker.
class FakeChecker final : public IPeriodicChecker
{
public:
    explicit FakeChecker(bool& done)
        : done_(done)
    {}
    bool Done() const override { return done_; }

private:
    bool& done_;
};

class FakeThreads final : public IWorkerThreads
{
public:
    int messageChecks = 0;
    int clockOuts = 0;
    int currencyUpdates = 0;
    QTime clockOutTime;
    QString currencyFile;
    bool messageDone = false;
    bool clockOutDone = false;
    bool currencyDone = false;

    IWorkerThread* StartUploadThread(TThreadList&, const db::DataLink&, int, IApiFacade&,
                                     const UploadThreadTill&, const ThreadDoneHandler&) override
    {
        // No thread is started for uploads or the API, so these tests run without any background
        // work from them.
        return nullptr;
    }
    IWorkerThread* StartApiThread(TThreadList&, const db::DataLink&, int, IApiFacade&,
                                  const ThreadDoneHandler&, const ClickAndCollectHandler&) override
    {
        return nullptr;
    }
    std::unique_ptr<IPeriodicChecker> CreateMessageChecker(const db::DataLink&, const ThreadDoneHandler&,
                                                           TThreadList&) override
    {
        ++messageChecks;
        // Cleared for the new checker; a flag left true from the run before would make it look
        // finished from the start.
        messageDone = false;
        return std::make_unique<FakeChecker>(messageDone);
    }
    std::unique_ptr<IPeriodicChecker> CreateClockOutChecker(const db::DataLink&, const QTime& time,
                                                            const ThreadDoneHandler&, TThreadList&) override
    {
        ++clockOuts;
        clockOutTime = time;
        clockOutDone = false;
        return std::make_unique<FakeChecker>(clockOutDone);
    }
    std::unique_ptr<IPeriodicChecker> CreateCurrencyUpdate(const QString& fileName, const ThreadDoneHandler&,
                                                           TThreadList&, const db::DataLink&) override
    {
        ++currencyUpdates;
        currencyFile = fileName;
        currencyDone = false;
        return std::make_unique<FakeChecker>(currencyDone);
    }
};

// The main timer of a till started timerDayAt the clock's time, ticked every 3 seconds.
struct TimerTill
{
    // The timer is given the members above it, so it has to be declared last: members are built in
    // the order of declaration and destroyed in reverse. A checker the timer still holds thus goes
    // before the flags in threads. Without a start time the day begins on 5 March 2026 at 06:00.
    explicit TimerTill(MainWindowSettings settings_,
                       QDateTime start = QDateTime(QDate(2026, 3, 5), QTime(6, 0)))
        : clock(start)
        , settings(settings_)
        , timer(settings, host, threads, threadList, pending, clock)
    {}

    // Ticks first and then moves the clock, so the end itself gets no tick. From 06:00:00 to
    // 06:01:00 there are 20 ticks, the last at 06:00:57. The clock can stop up to two seconds past
    // the end: starting at 02:58:01, a run to 03:05 leaves it at 03:05:01.
    void tickUntil(const QDateTime& end)
    {
        while (clock.now() < end) {
            timer.timMainTimer();
            clock.advanceSecs(3);
        }
    }
    // Jumps straight to the moment and ticks once; the time skipped gets no ticks, as if the till
    // had slept.
    void tickAt(const QDateTime& moment)
    {
        clock.set(moment);
        timer.timMainTimer();
    }

    ManualClock clock;
    MainWindowSettings settings;
    FakeHost host;
    FakeThreads threads;
    TThreadList threadList;
    PendingWork pending;
    TMainTimer timer;
};

// Gives a moment on the day TimerTill starts by default, or dayOffset days later: timerDayAt(8, 1,
// 0, 1) is 08:01 on 6 March.
QDateTime timerDayAt(int hour, int minute, int second = 0, int dayOffset = 0)
{
    return QDateTime(QDate(2026, 3, 5).addDays(dayOffset), QTime(hour, minute, second));
}

} // namespace

class TestMainTimer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheClockOncePerMinute()
    {
        TimerTill till({});
        till.tickAt(timerDayAt(9, 15, 1));
        // The display is empty before the tick at 09:15:01, so this text comes from that tick. It
        // shows day, month, a two-digit year and the minute, without seconds.
        QCOMPARE(till.host.clock, QStringLiteral("05.03.26 09:15"));
    }

    void rebootOnlyAtTheMinuteTickWithinTenSeconds_data()
    {
        QTest::addColumn<QTime>("rebootTime");
        QTest::addColumn<bool>("salesScreen");
        QTest::addColumn<bool>("mainWindowActive");
        QTest::addColumn<bool>("rebootOnIdle");
        QTest::newRow("03:00:00, idle") << QTime(3, 0) << false << true << true;
        // The first tick in the minute comes at 03:00:01, 29 seconds too early, and the next
        // minute's at 03:01:01, 31 seconds too late. The ticks at 03:00:28 and 03:00:31 are close
        // to the time but are not minute ticks.
        QTest::newRow("03:00:30 never matches") << QTime(3, 0, 30) << false << true << false;
        QTest::newRow("a sale is open") << QTime(3, 0) << true << true << false;
        QTest::newRow("another window is active") << QTime(3, 0) << false << false << false;
        // A default QTime is invalid and stands for a till without a reboot time.
        QTest::newRow("no reboot time") << QTime() << false << true << false;
    }
    void rebootOnlyAtTheMinuteTickWithinTenSeconds()
    {
        QFETCH(QTime, rebootTime);
        QFETCH(bool, salesScreen);
        QFETCH(bool, mainWindowActive);
        QFETCH(bool, rebootOnIdle);
        MainWindowSettings settings;
        settings.RebootTime = rebootTime;
        // Starting one second past the minute keeps the ticks off the exact time. Twenty steps of
        // 3 seconds make a minute, so every minute gets its first tick at second 1, and 03:00:01
        // lies within ten seconds of 03:00:00.
        TimerTill till(settings, timerDayAt(2, 58, 1));
        till.host.salesScreen = salesScreen;
        till.host.mainWindowActive = mainWindowActive;
        till.tickUntil(timerDayAt(3, 5));
        QCOMPARE(till.pending.RebootOnIdle, rebootOnIdle);
    }

    void newIniFileClosesTheProgramOnlyWithoutASale()
    {
        TimerTill till({});
        till.host.iniWaiting = true;
        till.host.salesScreen = true;
        till.tickUntil(timerDayAt(6, 3));
        QCOMPARE(till.host.closedForIni, 0);
        // The fake clears this flag when asked, so its still being set proves that the question
        // was never put.
        QVERIFY(till.host.iniWaiting); // not even looked timerDayAt under an open sale
        till.host.salesScreen = false;
        // Two minutes of ticks follow, yet the count must stay at one, since the file is handed
        // over a single time.
        till.tickUntil(timerDayAt(6, 5));
        QCOMPARE(till.host.closedForIni, 1);
    }

    void aFailingIniCheckIsLoggedAndTheTimerGoesOn()
    {
        MainWindowSettings settings;
        // The upgrade time lies two minutes after the start, when the settings check has already
        // begun to fail. The noted upgrade check then shows that the exception did not stop the
        // later work of the timer.
        settings.CheckForUpgradeTime = QTime(6, 2);
        TimerTill till(settings);
        till.host.iniCheckFails = true;
        till.tickUntil(timerDayAt(6, 3));
        QVERIFY(till.host.errors.contains(QStringLiteral("CheckForLumoraPosIniReplace")));
        QVERIFY(till.pending.CheckUpgradeOnIdle);
    }

    void upgradeCheckIsAskedOncePerDay()
    {
        MainWindowSettings settings;
        settings.CheckForUpgradeTime = QTime(8, 0);
        TimerTill till(settings);
        till.tickUntil(timerDayAt(8, 1));
        QVERIFY(till.pending.CheckUpgradeOnIdle);
        QCOMPARE(till.timer.UpgradeCheck().LastRun().time().hour(), 8);
        till.pending.CheckUpgradeOnIdle = false; // the idle moment took it
        // Runs through the rest of the same day; a second request before midnight would set the
        // flag again.
        till.tickUntil(timerDayAt(23, 59));
        QVERIFY(!till.pending.CheckUpgradeOnIdle);
        // The next day's 08:00 has passed by now, so the request must be back.
        till.tickUntil(timerDayAt(8, 1, 0, 1));
        QVERIFY(till.pending.CheckUpgradeOnIdle);
    }

    void automaticSettlementAtItsTimeAndAfterASleep_data()
    {
        QTest::addColumn<QDateTime>("sleepFrom");
        QTest::addColumn<QDateTime>("wakeAt");
        QTest::addColumn<int>("settlements");
        QTest::newRow("awake timerDayAt 22:00") << QDateTime() << QDateTime() << 1;
        // Waking at 23:30 is still the same day and past 22:00, so the missed settlement is made
        // up for.
        QTest::newRow("asleep from 21:50 to 23:30") << timerDayAt(21, 50) << timerDayAt(23, 30) << 1;
        // Waking at 00:30 falls on the next day, whose 22:00 is still ahead, so the missed
        // settlement is not made up for.
        QTest::newRow("asleep from 21:50 to 00:30") << timerDayAt(21, 50) << timerDayAt(0, 30, 0, 1) << 0;
    }
    void automaticSettlementAtItsTimeAndAfterASleep()
    {
        QFETCH(QDateTime, sleepFrom);
        QFETCH(QDateTime, wakeAt);
        QFETCH(int, settlements);
        MainWindowSettings settings;
        settings.AutomaticReconciliationTime = QTime(22, 0);
        TimerTill till(settings, timerDayAt(21, 0));
        // An invalid sleepFrom means the till stays awake. Otherwise it ticks normally up to that
        // time, and the clock then jumps to wakeAt with no ticks between.
        if (sleepFrom.isValid()) {
            till.tickUntil(sleepFrom);
            till.clock.set(wakeAt);
        }
        // The settlement marks its run itself.
        while (till.clock.now() < timerDayAt(1, 0, 0, 1)) {
            // The fake host only counts settlements, so the loop watches the count and marks the
            // run in the host's place. That is why it ticks by hand instead of using tickUntil. It
            // goes on to 01:00 the next day, so a second settlement around midnight would be
            // noticed.
            const int before = till.host.reconciliations;
            till.timer.timMainTimer();
            if (till.host.reconciliations != before)
                till.timer.Reconciliation().MarkRun(till.clock.now());
            till.clock.advanceSecs(3);
        }
        QCOMPARE(till.host.reconciliations, settlements);
    }

    void oneMessageCheckerAtATime()
    {
        MainWindowSettings settings;
        settings.CheckForInstantMessagesMilliSeconds = 5000;
        TimerTill till(settings);
        // The minute holds many intervals of 5 seconds, but messageDone stays false, so the first
        // checker blocks the next ones.
        till.tickUntil(timerDayAt(6, 1));
        QCOMPARE(till.threads.messageChecks, 1); // still running: no second one
        QVERIFY(till.timer.MessageCheckerRunning());
        till.threads.messageDone = true;
        till.timer.timMainTimer(); // collected
        QVERIFY(!till.timer.MessageCheckerRunning());
        // The wait counts from the tick that collected the finished checker. After one step 3
        // seconds have passed, which is too few; after the second it is 6, and a new checker
        // starts.
        till.clock.advanceSecs(3);
        till.timer.timMainTimer();
        QVERIFY(!till.timer.MessageCheckerRunning()); // 5 s have not passed since it was collected
        till.clock.advanceSecs(3);
        till.timer.timMainTimer();
        QCOMPARE(till.threads.messageChecks, 2);
    }

    void noMessageCheckWhileASaleIsOpenOrTheProgramEnds()
    {
        MainWindowSettings settings;
        settings.CheckForInstantMessagesMilliSeconds = 1000;
        TimerTill till(settings);
        till.host.salesScreen = true;
        till.tickUntil(timerDayAt(6, 2));
        QCOMPARE(till.threads.messageChecks, 0);
        till.host.salesScreen = false;
        // The sale is closed but the program is now ending, so the second condition is tested by
        // itself.
        till.host.terminating = true;
        till.tickUntil(timerDayAt(6, 4));
        QCOMPARE(till.threads.messageChecks, 0);
        till.host.terminating = false;
        // With both obstacles gone a check starts. It stays at one although the interval is a
        // second, because the fake never reports it finished.
        till.tickUntil(timerDayAt(6, 5));
        QCOMPARE(till.threads.messageChecks, 1);
    }

    void clockOutAndExchangeRatesNeedTheTimeClock_data()
    {
        QTest::addColumn<bool>("timeClockVisible");
        QTest::addColumn<int>("runs");
        QTest::newRow("time clock visible") << true << 1;
        QTest::newRow("time clock hidden") << false << 0;
    }
    void clockOutAndExchangeRatesNeedTheTimeClock()
    {
        QFETCH(bool, timeClockVisible);
        QFETCH(int, runs);
        MainWindowSettings settings;
        settings.AutoSignoutTime = QTime(23, 0);
        TimerTill till(settings, timerDayAt(22, 0));
        // The time and file for exchange rates are given to the timer by this call, not through
        // the settings. Both 22:30 and 23:00 fall within the ticks from 22:00 to 23:30, so the
        // hidden time clock is the sole reason for a count of zero.
        till.timer.SetUpdateCurrency(QTime(22, 30), QStringLiteral("kurs_1001.txt"));
        till.host.timeClockVisible = timeClockVisible;
        till.tickUntil(timerDayAt(23, 30));
        QCOMPARE(till.threads.clockOuts, runs);
        QCOMPARE(till.threads.currencyUpdates, runs);
        // Without a run the fake has received neither time nor file name, so there is nothing to
        // compare.
        if (runs) {
            QCOMPARE(till.threads.clockOutTime, QTime(23, 0));
            QCOMPARE(till.threads.currencyFile, QStringLiteral("kurs_1001.txt"));
            QVERIFY(
                till.host.textLog.contains(QStringLiteral("Prøver å stemple ut de som ikke har stemple")));
        }
    }

    void theClockOutStartsOnlyInItsTenSeconds_data()
    {
        QTest::addColumn<QTime>("tick");
        QTest::addColumn<int>("runs");
        QTest::newRow("23:00:00") << QTime(23, 0, 0) << 1;
        QTest::newRow("23:00:05") << QTime(23, 0, 5) << 1;
        // The tenth second still counts and the eleventh does not; before the set time there is no
        // allowance, as the last row shows.
        QTest::newRow("23:00:10") << QTime(23, 0, 10) << 1;
        QTest::newRow("23:00:11") << QTime(23, 0, 11) << 0;
        QTest::newRow("22:59:59") << QTime(22, 59, 59) << 0;
    }
    void theClockOutStartsOnlyInItsTenSeconds()
    {
        QFETCH(QTime, tick);
        QFETCH(int, runs);
        MainWindowSettings settings;
        settings.AutoSignoutTime = QTime(23, 0);
        TimerTill till(settings, timerDayAt(22, 0));
        // Only the date is taken from timerDayAt; the time comes from the row. This single tick is
        // the one chance to start, since no others are made around 23:00.
        till.tickAt(QDateTime(timerDayAt(0, 0).date(), tick));
        QCOMPARE(till.threads.clockOuts, runs);
        // A check missed that day is not made up for later in the day.
        till.tickAt(timerDayAt(23, 30));
        QCOMPARE(till.threads.clockOuts, runs);
    }

    void aFinishedClockOutIsCollected()
    {
        MainWindowSettings settings;
        settings.AutoSignoutTime = QTime(23, 0);
        TimerTill till(settings, timerDayAt(22, 59));
        // The ticks run from 22:59:00 in steps of 3 seconds and so hit 23:00:00 exactly, which
        // starts the checker. It is still held at 23:01:00, as its flag is false.
        till.tickUntil(timerDayAt(23, 1));
        QVERIFY(till.timer.ClockOutCheckerRunning());
        till.threads.clockOutDone = true;
        till.timer.timMainTimer();
        QVERIFY(!till.timer.ClockOutCheckerRunning());
        // The collecting tick falls at 23:01:00, outside the ten seconds, so it must not start
        // another clock-out.
        QCOMPARE(till.threads.clockOuts, 1);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestMainTimer)
#include "tst_maintimer.moc"
