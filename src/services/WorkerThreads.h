#pragma once

#include "frame/Clock.h"
#include "frame/mainwindow/WorkerThreads.h"
#include "services/WorkerClock.h"

#include <functional>
#include <QStringList>

class TextLog;
class TLogger;

// The program's background workers as the main window starts them. The new-message check is not part of the
// till yet: it starts nothing.
class TWorkerThreads final : public IWorkerThreads
{
public:
    // textLog: the main window's text log, where the API worker writes a failing queue pass; the automatic
    // clock-out reads the time from the clock.
    TWorkerThreads(TLogger& logger, TextLog* textLog, const Clock& clock = SystemClock::instance());

    // The upload needs the back-office client; with another facade nothing is started.
    IWorkerThread* StartUploadThread(TThreadList& list, const db::DataLink& link, int checkSeconds,
                                     IApiFacade& api, const UploadThreadTill& till,
                                     const ThreadDoneHandler& onTerminate) override;
    // The API worker needs the back-office client too.
    IWorkerThread* StartApiThread(TThreadList& list, const db::DataLink& link, int checkSeconds,
                                  IApiFacade& api, const ThreadDoneHandler& onTerminate,
                                  const ClickAndCollectHandler& onClickAndCollectInfo) override;
    std::unique_ptr<IPeriodicChecker> CreateMessageChecker(const db::DataLink&, const ThreadDoneHandler&,
                                                           TThreadList&) override
    {
        return nullptr;
    }
    std::unique_ptr<IPeriodicChecker> CreateClockOutChecker(const db::DataLink& link,
                                                            const QTime& signOutTime,
                                                            const ThreadDoneHandler& onTerminate,
                                                            TThreadList& list) override;
    std::unique_ptr<IPeriodicChecker> CreateCurrencyUpdate(const QString& fileName,
                                                           const ThreadDoneHandler& onTerminate,
                                                           TThreadList& list,
                                                           const db::DataLink& link) override;

    // Where the exchange-rate update prints the current rates; none: nowhere.
    void SetReceiptLines(std::function<void(const QStringList& lines)> print)
    {
        FReceiptLines = std::move(print);
    }

private:
    TLogger& FLogger;
    TextLog* FTextLog;
    const Clock& FTimeOfDay;
    std::function<void(const QStringList& lines)> FReceiptLines;
    TSteadyWorkerClock FClock;
};
