#pragma once

#include "frame/Clock.h"
#include "frame/db/DataLink.h"
#include "frame/mainwindow/WorkerThreads.h"
#include "services/LumoraPosThread.h"
#include "services/WebOrderQueue.h"

#include <atomic>
#include <QDateTime>

class IApiFacade;
class TapiWrapper;
class TextLog;
class TLogger;
class TWorkerClock;

// The click-and-collect orders that wait for the shop, as the back office last told them.
struct TClickAndCollectInfo
{
    int NumberOfOrders = 0;
    // Invalid when the back office gave none.
    QDateTime LastOrderDate;
};

// The till's long-running back-office worker: every CheckSeconds (start to start), once the back office
// answers, it asks for the click-and-collect orders that wait for the shop and hands the answer to the main
// window, then retries the deletions and the cancellations of web orders that a sale could not send and the
// payments on back-office orders not yet confirmed. Each of the four steps has its own guard, so a failing
// poll does not keep the queues from being worked off. It ends when cancelled.
class TLumoraApiThread final : public TLumoraPosThread
{
public:
    // api: the facade whose clients send the requests; availability: its flag, check and the till's id.
    // Both outlive the thread. textLog: where a failing queue pass is written.
    TLumoraApiThread(TThreadList& AThreadList, const TapiWrapper& api, IApiFacade& availability,
                     TLogger& logger, TextLog* textLog, TWorkerClock& clock);

    bool IsLongRunning() const override { return true; }
    void Cancel() override { SetIsCancelled(true); }

    bool IsCancelled() const { return FIsCancelled.load(); }
    void SetIsCancelled(bool cancelled) { FIsCancelled.store(cancelled); }

    // Set before Resume and not changed afterwards.
    db::DataLink POSConnectionString;
    // 0 or less turns all work off.
    int CheckSeconds = 60;
    int RequestWaitMs = 30000;
    // Runs on the main thread after each poll; the worker waits for it.
    ClickAndCollectHandler ClickAndCollectInfoEvent;
    // The time the queues go by; none: the database server's clock.
    const Clock* QueueClock = nullptr;

    // The last poll's answer; read on the main thread in the handler.
    const TClickAndCollectInfo& ClickAndCollectInfo() const { return FClickAndCollectInfo; }

protected:
    void Execute() override;

private:
    void WaitForLumoraApi();
    void WaitForNextCycle(qint64 cycleStartMs);
    void GetClickAndCollectStatus();
    void DeleteInternetOrders();
    void CancelInternetOrders();
    // Sends the payments on back-office orders that the back office has not confirmed yet.
    void RegisterOrderPayments();
    // Tries each due row of the queue with call; a failure of the queue itself ends the pass and is written
    // to the text log.
    void workQueue(TWebOrderQueue::Kind kind, const std::function<bool(const db::Rows&, int)>& call);

    const TapiWrapper& FApi;
    IApiFacade& FAvailability;
    TLogger& FLogger;
    TextLog* FTextLog;
    TWorkerClock& FClock;
    std::atomic<bool> FIsCancelled{false};
    TClickAndCollectInfo FClickAndCollectInfo;
};
