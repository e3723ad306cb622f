#pragma once

#include "frame/db/DataLink.h"

#include <functional>
#include <memory>
#include <QDateTime>
#include <QString>
#include <QTime>

class IApiFacade;
class IWorkerThread;
class TThreadList;

// A periodic check that runs one query on a worker thread and hands its result to the main thread.
class IPeriodicChecker
{
public:
    virtual ~IPeriodicChecker() = default;
    // The query thread has ended and its result has been handed over.
    virtual bool Done() const = 0;
};

using ThreadDoneHandler = std::function<void(IWorkerThread&)>;
// The back office's open click-and-collect orders and the time of the newest one.
using ClickAndCollectHandler = std::function<void(int openOrders, const QDateTime& newestOrder)>;

// Who the upload thread is for: the till number (IN_KASSENR) and the department number (IN_AVDNR, trimmed).
struct UploadThreadTill
{
    QString CashPointId;
    QString DepartmentNumber;
};

// The worker threads the main window starts: the long-running upload and back-office API threads and the
// three periodic checkers. The program's are the background subsystem's; NoWorkerThreads, the main window's
// own default, starts none (each returns null).
class IWorkerThreads
{
public:
    virtual ~IWorkerThreads() = default;

    // Created suspended on the list, given their interval, connection and end handler, then resumed.
    virtual IWorkerThread* StartUploadThread(TThreadList& list, const db::DataLink& link, int checkSeconds,
                                             IApiFacade& api, const UploadThreadTill& till,
                                             const ThreadDoneHandler& onTerminate) = 0;
    // The API thread also reports each click-and-collect count it reads; the handler runs on the main
    // thread, like the end handler.
    virtual IWorkerThread* StartApiThread(TThreadList& list, const db::DataLink& link, int checkSeconds,
                                          IApiFacade& api, const ThreadDoneHandler& onTerminate,
                                          const ClickAndCollectHandler& onClickAndCollectInfo) = 0;

    // New back-office messages; onCheckDone runs on the main thread once the query has ended.
    virtual std::unique_ptr<IPeriodicChecker> CreateMessageChecker(const db::DataLink& link,
                                                                   const ThreadDoneHandler& onCheckDone,
                                                                   TThreadList& list) = 0;
    // The automatic clock-out of forgotten shifts at the given time of day.
    virtual std::unique_ptr<IPeriodicChecker> CreateClockOutChecker(const db::DataLink& link,
                                                                    const QTime& signOutTime,
                                                                    const ThreadDoneHandler& onTerminate,
                                                                    TThreadList& list) = 0;
    // One exchange-rate update from the file.
    virtual std::unique_ptr<IPeriodicChecker> CreateCurrencyUpdate(const QString& fileName,
                                                                   const ThreadDoneHandler& onTerminate,
                                                                   TThreadList& list,
                                                                   const db::DataLink& link) = 0;
};

class NoWorkerThreads final : public IWorkerThreads
{
public:
    IWorkerThread* StartUploadThread(TThreadList&, const db::DataLink&, int, IApiFacade&,
                                     const UploadThreadTill&, const ThreadDoneHandler&) override
    {
        return nullptr;
    }
    IWorkerThread* StartApiThread(TThreadList&, const db::DataLink&, int, IApiFacade&,
                                  const ThreadDoneHandler&, const ClickAndCollectHandler&) override
    {
        return nullptr;
    }
    std::unique_ptr<IPeriodicChecker> CreateMessageChecker(const db::DataLink&, const ThreadDoneHandler&,
                                                           TThreadList&) override
    {
        return nullptr;
    }
    std::unique_ptr<IPeriodicChecker> CreateClockOutChecker(const db::DataLink&, const QTime&,
                                                            const ThreadDoneHandler&, TThreadList&) override
    {
        return nullptr;
    }
    std::unique_ptr<IPeriodicChecker> CreateCurrencyUpdate(const QString&, const ThreadDoneHandler&,
                                                           TThreadList&, const db::DataLink&) override
    {
        return nullptr;
    }
};
