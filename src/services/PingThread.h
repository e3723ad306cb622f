#pragma once

#include "frame/actions/StatusBar.h"
#include "frame/HostAddressSource.h"
#include "services/FifoQueue.h"

#include <atomic>
#include <functional>
#include <memory>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>
#include <vector>

class IPinger;
class Prompter;

// The reachability watch of the status bar: pings each configured address in turn, keeps its last five
// results and tells the main thread when an address's share of answered echoes has changed. The addresses
// are fixed before it starts; the main thread reads the shares while it runs.
class TPingThread final : public QThread, public IReachabilityMonitor
{
public:
    // pinger: outlives the thread.
    explicit TPingThread(IPinger& pinger);
    ~TPingThread() override;

    // Before Start. A line containing "[LOCAL]." stands for this computer's network with the number after
    // it as the last part ("[LOCAL].254" on 192.168.1.20 is 192.168.1.254).
    void SetIPAddressList(const QStringList& lines, Prompter& prompter,
                          const HostAddressSource& source = HostAddressSource::system());
    int IPAddressCount() const { return int(FPingStates.size()); }
    // Pause after each pass over all addresses.
    int Interval = 5000;
    // Runs on the main thread after a pass in which a share changed.
    std::function<void()> OnPingResultEvent;

    QList<TPingStateItem> PingStates() const override;
    void Terminate() override;

protected:
    void run() override;

private:
    struct State
    {
        QString IPAddress;
        // -1 before the first echo, then 1 answered, 0 not.
        int Result = -1;
        TFifo FifoQueue;
        double PrevAveragePing = 0;
        std::atomic<double> AveragePing{0};
    };

    bool pass();
    void pause();

    IPinger& FPinger;
    std::vector<std::unique_ptr<State>> FPingStates;
    // Lives on the main thread: a notice still on its way when the thread goes is dropped with it.
    std::unique_ptr<QObject> FMainThreadContext;
    QMutex FSleepMutex;
    QWaitCondition FSleep;
};
