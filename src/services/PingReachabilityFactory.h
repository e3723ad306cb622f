#pragma once

#include "frame/HostAddressSource.h"
#include "frame/sidewindows/Reachability.h"
#include "services/RawPing.h"

class Prompter;

// The main window's reachability watch: a ping thread over the "Ping" addresses, started at once.
class TPingReachabilityFactory final : public IReachabilityMonitorFactory
{
public:
    // prompter: tells why a "[LOCAL]." address cannot be made; pinger: the system's echo unless given; both
    // outlive every monitor made.
    explicit TPingReachabilityFactory(Prompter& prompter, IPinger* pinger = nullptr,
                                      const HostAddressSource& source = HostAddressSource::system());

    std::unique_ptr<IReachabilityMonitor> Create(const QStringList& addresses, int intervalMs,
                                                 std::function<void()> onPingResult) override;

private:
    Prompter& FPrompter;
    TSystemPinger FSystemPinger;
    IPinger& FPinger;
    const HostAddressSource& FSource;
};
