#pragma once

#include "frame/mainwindow/PendingWork.h"

// The main window's part in what runs at an idle moment.
class IIdleHost
{
public:
    virtual ~IIdleHost() = default;

    // A Point terminal that restarts with the till ("BankTerminal"/"RebootOnLumoraPOSReboot").
    virtual bool RestartsBankTerminalOnReboot() = 0;
    virtual void RestartBankTerminal() = 0;
    virtual void PauseWithEvents(int milliseconds) = 0;
    virtual void CloseBrowser() = 0;
    virtual bool RestartWindows() = 0;

    virtual bool SalesScreenExists() = 0;
    // Merges a change file of the ini file from the database; true when one was merged.
    virtual bool ApplyLumoraPosChangeIni() = 0;
    virtual void RunUpgrade(bool changeIniMerged) = 0;
};

// The daily reboot and the daily self-upgrade, run at the first idle moment after the main timer asked.
class IdleWork
{
public:
    IdleWork(PendingWork& pending, IIdleHost& host)
        : pending_(pending)
        , host_(host)
    {}

    // An error of the upgrade reaches the caller; the day's check is over then, so it is shown once.
    void ApplicationEvents1Idle();

private:
    void reboot();
    void upgrade();

    PendingWork& pending_;
    IIdleHost& host_;
};
