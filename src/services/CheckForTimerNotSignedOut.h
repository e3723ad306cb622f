#pragma once

#include "frame/Clock.h"
#include "frame/mainwindow/WorkerThreads.h"

#include <QTime>

namespace clockout {
class TCustomTQueryThread;
}

// What the main window keeps while the automatic clock-out runs: it starts the worker and marks Done once
// the worker's end has been handed over on the main thread. The worker frees itself.
class TCheckForTimerNotSignedOut final : public IPeriodicChecker
{
public:
    TCheckForTimerNotSignedOut(const db::DataLink& link, const QTime& AutoSignoutTime,
                               ThreadDoneHandler OnThreadDone, TThreadList& AThreadList,
                               const Clock& clock = SystemClock::instance());

    bool Done() const override { return FDone; }

private:
    void threadDone(clockout::TCustomTQueryThread& thread);

    ThreadDoneHandler FOnThreadDone;
    bool FDone = false;
};
