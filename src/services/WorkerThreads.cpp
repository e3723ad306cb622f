/*
 * Builds the background workers and periodic checkers from what the main window passes in and from
 * the logger, clocks and handlers kept here. The two back-office workers are created, configured
 * and resumed in one call and returned as plain pointers. The three checkers are handed over to
 * the caller, who owns them. Handlers given through the setters reach only the checkers created
 * afterwards.
 */
#include "services/WorkerThreads.h"

#include "backoffice/client/ApiWrapper.h"
#include "services/CheckForTimerNotSignedOut.h"
#include "services/LumoraApiThread.h"
#include "services/PosToLumora.h"
#include "services/UpdateCurrencyThread.h"

// The logger and the clock are kept by reference, so both must outlive this object.
TWorkerThreads::TWorkerThreads(TLogger& logger, TextLog* textLog, const Clock& clock)
    : FLogger(logger)
    , FTextLog(textLog)
    , FTimeOfDay(clock)
{}

std::unique_ptr<IPeriodicChecker> TWorkerThreads::CreateClockOutChecker(const db::DataLink& link,
                                                                        const QTime& signOutTime,
                                                                        const ThreadDoneHandler& onTerminate,
                                                                        TThreadList& list)
{
    return std::make_unique<TCheckForTimerNotSignedOut>(link, signOutTime, onTerminate, list, FTimeOfDay);
}

IWorkerThread* TWorkerThreads::StartUploadThread(TThreadList& list, const db::DataLink& link,
                                                 int checkSeconds, IApiFacade& api,
                                                 const UploadThreadTill& till,
                                                 const ThreadDoneHandler& onTerminate)
{
    // The worker takes the same object twice, as the concrete client and as the facade. With
    // another facade the method returns null before onTerminate is handed on, so the caller must
    // allow for null and gets no end report.
    auto* wrapper = dynamic_cast<TapiWrapper*>(&api);
    if (!wrapper)
        return nullptr;
    auto* thread = new TPosToLumoraThread(list, *wrapper, api, FLogger, FClock);
    thread->SetDescription(QStringLiteral("PosToLumora thread"));
    thread->CheckSeconds = checkSeconds;
    thread->POSConnectionString = link;
    thread->CashPointId = till.CashPointId;
    thread->DepartmentNumber = till.DepartmentNumber;
    thread->SetOnTerminate(onTerminate);
    // Resume comes last: the interval, database link, till details and end handler must all be in
    // place before the thread runs.
    thread->Resume();
    return thread;
}

IWorkerThread* TWorkerThreads::StartApiThread(TThreadList& list, const db::DataLink& link, int checkSeconds,
                                              IApiFacade& api, const ThreadDoneHandler& onTerminate,
                                              const ClickAndCollectHandler& onClickAndCollectInfo)
{
    // The same condition as for the upload: no concrete client, no thread, and null is returned.
    auto* wrapper = dynamic_cast<TapiWrapper*>(&api);
    if (!wrapper)
        return nullptr;
    auto* thread = new TLumoraApiThread(list, *wrapper, api, FLogger, FTextLog, FClock);
    thread->SetDescription(QStringLiteral("LumoraApi thread"));
    // This handler and the settings below are set while the thread has not yet been resumed, so
    // its first pass already finds them.
    thread->ClickAndCollectInfoEvent = onClickAndCollectInfo;
    thread->CheckSeconds = checkSeconds;
    thread->POSConnectionString = link;
    thread->SetOnTerminate(onTerminate);
    thread->Resume();
    return thread;
}

std::unique_ptr<IPeriodicChecker> TWorkerThreads::CreateMessageChecker(const db::DataLink& link,
                                                                       const ThreadDoneHandler& onCheckDone,
                                                                       TThreadList& list)
{
    // Passes the prompt and error handlers as they stand now, so SetNewMessagesPrompt belongs
    // before this call.
    return std::make_unique<TCheckForNewMessages>(link, onCheckDone, list, FNewMessagesPrompt, FShowError);
}

std::unique_ptr<IPeriodicChecker> TWorkerThreads::CreateCurrencyUpdate(const QString& fileName,
                                                                       const ThreadDoneHandler& onTerminate,
                                                                       TThreadList& list,
                                                                       const db::DataLink& link)
{
    // The print function is taken by value, so a later SetReceiptLines does not change an update
    // that already exists.
    return std::make_unique<TUpdateCurrencyThread>(fileName, onTerminate, list, link, FReceiptLines);
}
