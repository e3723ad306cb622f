/*
 * Starts the work that the flags in the shared pending_ ask for, the reboot before the upgrade; a
 * second flag for each keeps a later idle call from starting it twice.
 */
#include "frame/mainwindow/IdleWork.h"

namespace {

constexpr int terminalRestartPauseMs = 1000;

} // namespace

void IdleWork::ApplicationEvents1Idle()
{
    if (pending_.RebootOnIdle && !pending_.RebootRequested)
        reboot();
    if (pending_.CheckUpgradeOnIdle && !pending_.Upgrading)
        upgrade();
}

void IdleWork::reboot()
{
    // Set before the pause, which lets events run and so may bring another idle call in here.
    pending_.RebootRequested = true;
    if (host_.RestartsBankTerminalOnReboot()) {
        host_.RestartBankTerminal();
        host_.PauseWithEvents(terminalRestartPauseMs);
    }
    host_.CloseBrowser();
    host_.RestartWindows();
}

void IdleWork::upgrade()
{
    pending_.Upgrading = true;
    try {
        if (!host_.SalesScreenExists())
            host_.RunUpgrade(host_.ApplyLumoraPosChangeIni());
    } catch (...) {
        pending_.CheckUpgradeOnIdle = false;
        pending_.Upgrading = false;
        throw;
    }
    // An open sale drops the check until the next day.
    pending_.CheckUpgradeOnIdle = false;
    pending_.Upgrading = false;
}
