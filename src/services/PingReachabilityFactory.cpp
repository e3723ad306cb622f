/*
 * Creates a ping thread, hands it addresses, interval and callback, and starts it last, because
 * the running thread reads all three without guarding them against a later change.
 */
#include "services/PingReachabilityFactory.h"

#include "services/PingThread.h"

// With a null pinger the monitors ping through the factory's own FSystemPinger, so the factory
// must then outlive them.
TPingReachabilityFactory::TPingReachabilityFactory(Prompter& prompter, IPinger* pinger,
                                                   const HostAddressSource& source)
    : FPrompter(prompter)
    , FPinger(pinger ? *pinger : FSystemPinger)
    , FSource(source)
{}

std::unique_ptr<IReachabilityMonitor> TPingReachabilityFactory::Create(const QStringList& addresses,
                                                                       int intervalMs,
                                                                       std::function<void()> onPingResult)
{
    auto thread = std::make_unique<TPingThread>(FPinger);
    thread->SetIPAddressList(addresses, FPrompter, FSource);
    thread->Interval = intervalMs;
    thread->OnPingResultEvent = std::move(onPingResult);
    thread->start(QThread::LowPriority);
    return thread;
}
