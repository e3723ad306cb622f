/*
 * Starts monitoring when the settings enable it and connects the monitor with the status bar: ping
 * results trigger a repaint, and the repaint reads the states from the monitor. When disabled, the
 * status bar is left untouched. The monitor here reports 0 for every address and never calls back.
 */
#include "frame/sidewindows/Reachability.h"

#include "frame/sidewindows/MainStatusBar.h"

#include <QPointer>

UnansweredReachabilityMonitor::UnansweredReachabilityMonitor(const QStringList& addresses)
{
    for (const QString& address : addresses)
        states_.append({address, 0});
}

std::unique_ptr<IReachabilityMonitor> UnansweredReachabilityFactory::Create(const QStringList& addresses, int,
                                                                            std::function<void()>)
{
    return std::make_unique<UnansweredReachabilityMonitor>(addresses);
}

std::unique_ptr<IReachabilityMonitor>
StartReachability(const IniAccess& ini, IReachabilityMonitorFactory& factory, MainStatusBar& statusBar)
{
    const ReachabilitySettings settings = ReachabilitySettings::Read(ini);
    if (!settings.enabled)
        return nullptr;
    // The thread may still report while the window goes.
    QPointer<MainStatusBar> bar(&statusBar);
    std::unique_ptr<IReachabilityMonitor> monitor =
        factory.Create(settings.addresses, settings.intervalMs, [bar] {
            if (bar)
                bar->RepaintFlags();
        });
    // The bar keeps only the raw pointer; ownership goes to the caller with the return.
    statusBar.ShowReachability(monitor.get(), int(settings.addresses.size()));
    return monitor;
}
