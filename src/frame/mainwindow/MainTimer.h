#pragma once

#include "frame/Clock.h"
#include "frame/mainwindow/DailyRule.h"
#include "frame/mainwindow/MainWindowSettings.h"
#include "frame/mainwindow/PendingWork.h"
#include "frame/mainwindow/WorkerThreads.h"

#include <memory>

class TThreadList;

// The main window as the main timer sees it.
class IMainTimerHost
{
public:
    virtual ~IMainTimerHost() = default;

    // The clock in the first panel of the status bar.
    virtual QString ClockText() const = 0;
    virtual void ShowClock(const QString& text) = 0;

    virtual bool SalesScreenExists() = 0;
    // The main window is the active window.
    virtual bool MainWindowIsActive() = 0;
    // The time-clock action is visible ("TimeLog"/"Enabled").
    virtual bool TimeClockActionVisible() = 0;
    virtual bool AppIsTerminating() = 0;

    // A new ini file that the back office marked for use while the till runs replaced the ini file.
    virtual bool ReplaceIniFileFromDatabase() = 0;
    // Tells that the program closes for the new ini file, and closes it.
    virtual void CloseForNewIniFile() = 0;
    virtual void StartAutomaticReconciliation() = 0;

    virtual void PauseWithEvents(int milliseconds) = 0;
    virtual void AddToLogFile(const QString& text) = 0;
    virtual void LogError(const std::exception& error, const QString& context) = 0;

    virtual db::DataLink ShopDataLink() = 0;
    // The end of a message check: refreshes the message panel, then the thread's end.
    virtual void MessageCheckDone(IWorkerThread& thread) = 0;
    virtual void SyncThreadDone(IWorkerThread& thread) = 0;
};

// The 3000 ms timer of the main window: the clock, the daily reboot, a new ini file waiting in the
// database, the daily upgrade check, the automatic settlement and the periodic checkers (one of each kind
// at a time).
class TMainTimer
{
public:
    TMainTimer(const MainWindowSettings& settings, IMainTimerHost& host, IWorkerThreads& threads,
               TThreadList& threadList, PendingWork& pending, const Clock& clock = SystemClock::instance());
    ~TMainTimer();

    void SetUpdateCurrency(const QTime& time, const QString& fileName);

    void timMainTimer();

    // The settlement marks its own start, so that a second one cannot start while it runs.
    DailyRule& Reconciliation() { return reconciliation_; }
    const DailyRule& UpgradeCheck() const { return upgradeCheck_; }
    QDateTime LastCheckforMessagesTime() const { return lastCheckForMessages_; }
    bool MessageCheckerRunning() const { return messageChecker_ != nullptr; }
    bool ClockOutCheckerRunning() const { return clockOutChecker_ != nullptr; }
    bool CurrencyUpdateRunning() const { return currencyUpdate_ != nullptr; }

private:
    void minuteTick(const QDateTime& now);
    void checkRebootTime(const QDateTime& now);
    void checkNewIniFile();
    void messageChecker(const QDateTime& now);
    // A finished checker is let go after a short pause for its last events.
    void collect(std::unique_ptr<IPeriodicChecker>& checker);

    const MainWindowSettings& settings_;
    IMainTimerHost& host_;
    IWorkerThreads& threads_;
    TThreadList& threadList_;
    PendingWork& pending_;
    const Clock& clock_;
    const QDateTime started_;

    DailyRule upgradeCheck_;
    DailyRule reconciliation_;
    DailyRule clockOut_;
    DailyRule currency_;
    QString updateCurrencyFileName_;
    QDateTime lastCheckForMessages_;

    std::unique_ptr<IPeriodicChecker> messageChecker_;
    std::unique_ptr<IPeriodicChecker> clockOutChecker_;
    std::unique_ptr<IPeriodicChecker> currencyUpdate_;
};
