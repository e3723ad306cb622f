#pragma once

#include "frame/Clock.h"
#include "frame/mainwindow/WorkerThreads.h"
#include "services/CheckForNewMessages.h"
#include "services/WorkerClock.h"

#include <functional>
#include <QStringList>

class TextLog;
class TLogger;

// The program's background workers as the main window starts them.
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
    // Without a prompt set, a count above 0 is not offered.
    std::unique_ptr<IPeriodicChecker> CreateMessageChecker(const db::DataLink& link,
                                                           const ThreadDoneHandler& onCheckDone,
                                                           TThreadList& list) override;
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

    // What the new-message check does with a count above 0 and with an error of its end step.
    void SetNewMessagesPrompt(TCheckForNewMessages::NewMessagesPrompt prompt,
                              TCheckForNewMessages::ErrorMessage showError)
    {
        FNewMessagesPrompt = std::move(prompt);
        FShowError = std::move(showError);
    }

private:
    TLogger& FLogger;
    TextLog* FTextLog;
    const Clock& FTimeOfDay;
    std::function<void(const QStringList& lines)> FReceiptLines;
    TCheckForNewMessages::NewMessagesPrompt FNewMessagesPrompt;
    TCheckForNewMessages::ErrorMessage FShowError;
    TSteadyWorkerClock FClock;
};
