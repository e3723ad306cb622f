/*
 * Runs the main window's periodic work from one timer tick. A change in the clock text starts the
 * once-a-minute checks for reboot, new ini file and upgrade; reconciliation, messages, clock-out
 * and currency are looked at on every tick. Worker objects sit in one slot per kind: a finished
 * one is collected first, and a new one starts only when its slot is empty. Reboot and upgrade are
 * not carried out here but flagged in the shared pending work.
 */
#include "frame/mainwindow/MainTimer.h"

#include "frame/mainwindow/ThreadList.h"

namespace {

constexpr int timerSettlePauseMs = 100;

} // namespace

TMainTimer::TMainTimer(const MainWindowSettings& settings, IMainTimerHost& host, IWorkerThreads& threads,
                       TThreadList& threadList, PendingWork& pending, const Clock& clock)
    : settings_(settings)
    , host_(host)
    , threads_(threads)
    , threadList_(threadList)
    , pending_(pending)
    , clock_(clock)
    , started_(clock.now())
    , upgradeCheck_(settings.CheckForUpgradeTime, started_)
    , reconciliation_(settings.AutomaticReconciliationTime, started_)
    , clockOut_(settings.AutoSignoutTime, started_)
    , currency_(QTime(), started_)
{}

TMainTimer::~TMainTimer() = default;

void TMainTimer::SetUpdateCurrency(const QTime& time, const QString& fileName)
{
    // The rule is rebuilt with the start time taken in the constructor, not the time of this call.
    currency_ = DailyRule(time, started_);
    updateCurrencyFileName_ = fileName;
}

void TMainTimer::timMainTimer()
{
    const QDateTime now = clock_.now();
    const QString clockText = now.toString(QStringLiteral("dd.MM.yy hh:mm"));
    // The shown text serves as the memory of the last minute: ticks at 14:05:10 and 14:05:40 both
    // give 14:05, so only the first runs the minute checks.
    if (clockText != host_.ClockText()) {
        host_.ShowClock(clockText);
        minuteTick(now);
    }

    if (reconciliation_.IsDue(now))
        host_.StartAutomaticReconciliation();

    if (settings_.CheckForInstantMessagesMilliSeconds > 0)
        messageChecker(now);

    if (clockOut_.IsUsed() && clockOutChecker_ && clockOutChecker_->Done())
        collect(clockOutChecker_);
    if (currency_.IsUsed() && currencyUpdate_ && currencyUpdate_->Done())
        collect(currencyUpdate_);

    const auto threadDone = [this](IWorkerThread& thread) { host_.SyncThreadDone(thread); };
    // A clock-out missed in its ten seconds waits for the next day: a late one would close shifts begun
    // since.
    if (!host_.AppIsTerminating() && clockOut_.IsDue(now) &&
        DailyRule::InWindow(settings_.AutoSignoutTime, now) && !clockOutChecker_ &&
        host_.TimeClockActionVisible()) {
        host_.AddToLogFile(QStringLiteral("Prøver å stemple ut de som ikke har stemple"));
        // Recorded before the worker is created, so the run counts even if the creation throws.
        clockOut_.MarkRun(now);
        clockOutChecker_ = threads_.CreateClockOutChecker(host_.ShopDataLink(), settings_.AutoSignoutTime,
                                                          threadDone, threadList_);
    }
    // Unlike the clock-out, this start is not held to the time window.
    if (!host_.AppIsTerminating() && currency_.IsDue(now) && !currencyUpdate_ &&
        host_.TimeClockActionVisible()) {
        currency_.MarkRun(now);
        currencyUpdate_ = threads_.CreateCurrencyUpdate(updateCurrencyFileName_, threadDone, threadList_,
                                                        host_.ShopDataLink());
    }
}

void TMainTimer::minuteTick(const QDateTime& now)
{
    checkRebootTime(now);
    checkNewIniFile();
    // While a check is already flagged or an upgrade runs, the rule is not marked, so the check is
    // not lost.
    if (upgradeCheck_.IsDue(now) && !pending_.CheckUpgradeOnIdle && !pending_.Upgrading) {
        upgradeCheck_.MarkRun(now);
        pending_.CheckUpgradeOnIdle = true;
    }
}

void TMainTimer::checkRebootTime(const QDateTime& now)
{
    const QTime& rebootTime = settings_.RebootTime;
    // Midnight counts as no reboot time, just like an invalid one.
    if (!rebootTime.isValid() || rebootTime == QTime(0, 0) || pending_.RebootOnIdle ||
        pending_.RebootRequested)
        return;
    // The restart ends the program, so no day is counted: only the minute tick's window.
    if (DailyRule::InWindow(rebootTime, now) && !host_.SalesScreenExists() && host_.MainWindowIsActive())
        pending_.RebootOnIdle = true;
}

void TMainTimer::checkNewIniFile()
{
    try {
        // The sales screen is tested first, so the ini file is not replaced during a sale. An
        // error is only logged, and the rest of the tick goes on.
        if (!host_.SalesScreenExists() && host_.ReplaceIniFileFromDatabase())
            host_.CloseForNewIniFile();
    } catch (const std::exception& error) {
        host_.LogError(error, QStringLiteral("CheckForLumoraPosIniReplace"));
    }
}

void TMainTimer::messageChecker(const QDateTime& now)
{
    if (messageChecker_ && messageChecker_->Done()) {
        host_.PauseWithEvents(timerSettlePauseMs);
        // Taken after the pause, so it normally lies past the tick's own time: with a tick at
        // 12:00:00.000 and this at 12:00:00.100 the elapsed time below is -100 ms, and no new
        // check starts in the same tick.
        lastCheckForMessages_ = clock_.now();
        messageChecker_.reset();
        host_.PauseWithEvents(timerSettlePauseMs);
    }
    // With no earlier check the time is invalid, and the first one starts without waiting.
    const bool intervalPassed =
        !lastCheckForMessages_.isValid() ||
        lastCheckForMessages_.msecsTo(now) >= settings_.CheckForInstantMessagesMilliSeconds;
    if (intervalPassed && !messageChecker_ && !host_.SalesScreenExists() && !host_.AppIsTerminating()) {
        lastCheckForMessages_ = now;
        messageChecker_ = threads_.CreateMessageChecker(
            host_.ShopDataLink(), [this](IWorkerThread& thread) { host_.MessageCheckDone(thread); },
            threadList_);
    }
}

void TMainTimer::collect(std::unique_ptr<IPeriodicChecker>& checker)
{
    // The slot stays filled during the pause and is emptied through the reference afterwards,
    // which is what lets the next run start.
    host_.PauseWithEvents(timerSettlePauseMs);
    checker.reset();
}
