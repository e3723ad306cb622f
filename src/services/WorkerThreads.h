#pragma once

#include "frame/Clock.h"
#include "frame/mainwindow/WorkerThreads.h"
#include "services/WorkerClock.h"

class TLogger;

// The program's background workers as the main window starts them. The back-office API worker, the message
// check and the exchange-rate update are not part of the till yet: those start nothing.
class TWorkerThreads final : public IWorkerThreads
{
public:
    // The automatic clock-out reads the time from the clock.
    explicit TWorkerThreads(TLogger& logger, const Clock& clock = SystemClock::instance());

    // The upload needs the back-office client; with another facade nothing is started.
    IWorkerThread* StartUploadThread(TThreadList& list, const db::DataLink& link, int checkSeconds,
                                     IApiFacade& api, const UploadThreadTill& till,
                                     const ThreadDoneHandler& onTerminate) override;
    IWorkerThread* StartApiThread(TThreadList&, const db::DataLink&, int, const ThreadDoneHandler&,
                                  const ClickAndCollectHandler&) override
    {
        return nullptr;
    }
    std::unique_ptr<IPeriodicChecker> CreateMessageChecker(const db::DataLink&, const ThreadDoneHandler&,
                                                           TThreadList&) override
    {
        return nullptr;
    }
    std::unique_ptr<IPeriodicChecker> CreateClockOutChecker(const db::DataLink& link,
                                                            const QTime& signOutTime,
                                                            const ThreadDoneHandler& onTerminate,
                                                            TThreadList& list) override;
    std::unique_ptr<IPeriodicChecker> CreateCurrencyUpdate(const QString&, const ThreadDoneHandler&,
                                                           TThreadList&, const db::DataLink&) override
    {
        return nullptr;
    }

private:
    TLogger& FLogger;
    const Clock& FTimeOfDay;
    TSteadyWorkerClock FClock;
};
