/*
 * Ties the side windows, the purse-card window, the message panel and the reachability monitor to
 * the main window's life. StartReachability and OpenSideWindows bring them up separately, and
 * Close takes them down. The destructor calls Close again, so an earlier explicit call is allowed.
 */
#include "frame/mainwindow/SideWindowLife.h"

#include "frame/sidewindows/MainStatusBar.h"
#include "frame/sidewindows/Reachability.h"

SideWindowLife::SideWindowLife(const IniAccess& ini, Prompter& prompter, TLogger& logger,
                               MainStatusBar& statusBar, QWidget& owner, Parts parts,
                               std::function<void(int)> pauseWithEvents, MessagePanel::ActionRunner runAction)
    : ini_(ini)
    , statusBar_(statusBar)
    , owner_(owner)
    , reachabilityFactory_(parts.reachability)
    , windows_(
          ini, prompter, logger, std::move(parts.sideWindows), &owner,
          {[&statusBar](const QString& text) { statusBar.SetPanelText(MainStatusBar::HandheldPanel, text); },
           [pauseWithEvents] { pauseWithEvents(0); }})
    , sagio_(parts.sagio, pauseWithEvents)
    , messages_(ini, statusBar, parts.newOrderSound, std::move(runAction))
{}

SideWindowLife::~SideWindowLife()
{
    Close();
}

void SideWindowLife::StartReachability()
{
    // A second call keeps the running monitor. The leading :: picks the free function, which this
    // method's name would otherwise hide.
    if (!reachability_)
        reachability_ = ::StartReachability(ini_, reachabilityFactory_, statusBar_);
}

void SideWindowLife::OpenSideWindows(const TraceBox& virtualReceiptPrinter, const MifareCardSetting& mifare)
{
    windows_.OpenHandheldLink();
    sagio_.Open(ini_, &owner_);
    windows_.OpenMifareKort(virtualReceiptPrinter, mifare);
}

void SideWindowLife::Close()
{
    windows_.Close();
    sagio_.Stop();
    // Null when no monitor was started or an earlier Close has already released it.
    if (!reachability_)
        return;
    // The monitor is told to stop, then taken off the bar, and destroyed last.
    reachability_->Terminate();
    // The bar must not draw the flags of a monitor that is gone.
    statusBar_.ShowReachability(nullptr, 0);
    reachability_.reset();
}
