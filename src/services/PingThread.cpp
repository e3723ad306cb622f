/*
 * Pings a fixed list of addresses on a worker thread: run alternates pass, which updates each
 * address's average, with pause, which sleeps for Interval. The averages are atomic because
 * PingStates reads them from another thread; the list itself has no lock, so it must be filled
 * before the start.
 */
#include "services/PingThread.h"

#include "frame/Environment.h"
#include "services/RawPing.h"

#include <QMetaObject>

TPingThread::TPingThread(IPinger& pinger)
    : FPinger(pinger)
    , FMainThreadContext(std::make_unique<QObject>())
{}

TPingThread::~TPingThread()
{
    // run uses the members until it returns, so they may not go before the thread has ended.
    Terminate();
    wait();
}

void TPingThread::SetIPAddressList(const QStringList& lines, Prompter& prompter,
                                   const HostAddressSource& source)
{
    static const QString local = QStringLiteral("[LOCAL].");
    FPingStates.clear();
    for (const QString& line : lines) {
        auto state = std::make_unique<State>();
        // The marker takes up eight characters, so "[LOCAL].254" yields 254 from position 8.
        state->IPAddress = line.toUpper().contains(local)
                               ? Functions::GetLocalNetAddress(line.mid(8, 3).toInt(), prompter, source)
                               : line;
        FPingStates.push_back(std::move(state));
    }
}

QList<TPingStateItem> TPingThread::PingStates() const
{
    QList<TPingStateItem> states;
    for (const auto& state : FPingStates)
        states.append({state->IPAddress, state->AveragePing.load()});
    return states;
}

void TPingThread::Terminate()
{
    requestInterruption();
    // pause tests the flag under this mutex, so the wake-up cannot fall between its test and its
    // wait and be lost.
    QMutexLocker lock(&FSleepMutex);
    FSleep.wakeAll();
}

bool TPingThread::pass()
{
    bool changed = false;
    for (const auto& state : FPingStates) {
        // A pass cut short reports no change, even when an earlier address had one, so it queues
        // no notice.
        if (isInterruptionRequested())
            return false;
        state->Result = FPinger.PingHost(state->IPAddress) ? 1 : 0;
        if (state->FifoQueue.Full())
            state->FifoQueue.Dequeue();
        state->FifoQueue.Enqueue(state->Result);
        state->PrevAveragePing = state->AveragePing.load();
        state->AveragePing.store(state->FifoQueue.GetAverage());
        if (state->AveragePing.load() != state->PrevAveragePing)
            changed = true;
    }
    return changed;
}

void TPingThread::pause()
{
    QMutexLocker lock(&FSleepMutex);
    if (!isInterruptionRequested())
        FSleep.wait(&FSleepMutex, QDeadlineTimer(Interval));
}

void TPingThread::run()
{
    while (!isInterruptionRequested()) {
        if (pass() && OnPingResultEvent)
            // Not waited for: the main thread may itself be waiting for this thread to end.
            QMetaObject::invokeMethod(FMainThreadContext.get(), OnPingResultEvent, Qt::QueuedConnection);
        pause();
    }
}
