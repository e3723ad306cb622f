#pragma once

#include "frame/actions/StatusBar.h"

#include <functional>
#include <memory>

// Starts the reachability thread of the background services; onPingResult runs on the main thread after
// each round of answers.
class IReachabilityMonitorFactory
{
public:
    virtual ~IReachabilityMonitorFactory() = default;
    virtual std::unique_ptr<IReachabilityMonitor> Create(const QStringList& addresses, int intervalMs,
                                                         std::function<void()> onPingResult) = 0;
};

// Until the background services watch the network, every address stands as not yet answered.
class UnansweredReachabilityMonitor final : public IReachabilityMonitor
{
public:
    explicit UnansweredReachabilityMonitor(const QStringList& addresses);
    QList<TPingStateItem> PingStates() const override { return states_; }
    void Terminate() override {}

private:
    QList<TPingStateItem> states_;
};

class UnansweredReachabilityFactory final : public IReachabilityMonitorFactory
{
public:
    std::unique_ptr<IReachabilityMonitor> Create(const QStringList& addresses, int intervalMs,
                                                 std::function<void()> onPingResult) override;
};

class MainStatusBar;

// "Ping": with it enabled, starts the monitor over its addresses and shows its flags in the status bar;
// null otherwise. The caller keeps the monitor and terminates it when the main window goes.
std::unique_ptr<IReachabilityMonitor>
StartReachability(const IniAccess& ini, IReachabilityMonitorFactory& factory, MainStatusBar& statusBar);
