#pragma once

#include "frame/fiscalsetup/SagioCardWindow.h"
#include "frame/sidewindows/MessagePanel.h"
#include "frame/sidewindows/SideWindows.h"

#include <functional>
#include <memory>

class IniAccess;
class INewOrderSound;
class IReachabilityMonitor;
class IReachabilityMonitorFactory;
class ISagioKortFactory;
class MainStatusBar;
class Prompter;
class QWidget;
class TLogger;

// What the main window keeps around its buttons from its start to its end: the reachability monitor of the
// status bar, the side windows, the Sagio purse-card window and the message panel. Destroy before the
// status bar and the owner window.
class SideWindowLife
{
public:
    struct Parts
    {
        IReachabilityMonitorFactory& reachability;
        ISagioKortFactory& sagio;
        INewOrderSound& newOrderSound;
        SideWindowParts sideWindows;
    };

    SideWindowLife(const IniAccess& ini, Prompter& prompter, TLogger& logger, MainStatusBar& statusBar,
                   QWidget& owner, Parts parts, std::function<void(int milliseconds)> pauseWithEvents,
                   MessagePanel::ActionRunner runAction);
    ~SideWindowLife();

    // At the window's creation: the flags of the watched addresses when "Ping" is on.
    void StartReachability();
    // Once connected: the handheld link, the Sagio window and the Mifare window. virtualReceiptPrinter:
    // the trace box of the virtual receipt printer's window, empty when there is none.
    void OpenSideWindows(const TraceBox& virtualReceiptPrinter, const MifareCardSetting& mifare);

    MessagePanel& Messages() { return messages_; }
    SagioCardWindow& Sagio() { return sagio_; }
    SideWindows& Windows() { return windows_; }
    IReachabilityMonitor* Reachability() const { return reachability_.get(); }

    // The window goes: the link and Mifare windows, the purse-card reader, then the reachability thread.
    void Close();

private:
    const IniAccess& ini_;
    MainStatusBar& statusBar_;
    QWidget& owner_;
    IReachabilityMonitorFactory& reachabilityFactory_;
    SideWindows windows_;
    SagioCardWindow sagio_;
    MessagePanel messages_;
    std::unique_ptr<IReachabilityMonitor> reachability_;
};
