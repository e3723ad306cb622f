/*
 * Runs the till's repeated back-office work on a thread of its own. Each cycle waits until the
 * back office is available, runs four steps in a fixed order and sleeps out the rest of the
 * interval. The two web order queues share workQueue, which takes the request as a callback and
 * books each row as succeeded or failed. Errors that leave a step go through HandleException to
 * the main thread, while the queue and payment steps write standard exceptions to the text log
 * themselves.
 */
#include "services/LumoraApiThread.h"

#include "backoffice/client/ApiWrapper.h"
#include "frame/db/Connection.h"
#include "frame/log/Logger.h"
#include "frame/log/TextLog.h"
#include "services/OrderPaymentRegistrations.h"
#include "services/OrderPaymentRegistrationSend.h"
#include "services/WorkerClock.h"

#include <QMetaObject>

namespace {

// The waits are cut into steps of this length, so a cancel is noticed after about a second and not
// after a whole interval.
constexpr int apiStepMs = 1000;
constexpr int apiCheckMs = 5000;
const QString defaultHistoryType = QStringLiteral("KANSELLERT");

} // namespace

TLumoraApiThread::TLumoraApiThread(TThreadList& AThreadList, const TapiWrapper& api, IApiFacade& availability,
                                   TLogger& logger, TextLog* textLog, TWorkerClock& clock)
    : TLumoraPosThread(AThreadList)
    , FApi(api)
    , FAvailability(availability)
    , FLogger(logger)
    , FTextLog(textLog)
    , FClock(clock)
{}

void TLumoraApiThread::Execute()
{
    FException = nullptr;
    while (!IsCancelled() && !isInterruptionRequested()) {
        if (CheckSeconds > 0)
            WaitForLumoraApi();
        // Taken after the wait for the back office, so time spent waiting for it does not shorten
        // the pause that follows.
        const qint64 cycleStartMs = FClock.ElapsedMs();
        // WaitForLumoraApi also returns on a cancel, so reaching this line does not prove that the
        // back office is available.
        if (CheckSeconds > 0 && !IsCancelled()) {
            for (void (TLumoraApiThread::*step)() :
                 {&TLumoraApiThread::GetClickAndCollectStatus, &TLumoraApiThread::DeleteInternetOrders,
                  &TLumoraApiThread::CancelInternetOrders, &TLumoraApiThread::RegisterOrderPayments}) {
                try {
                    (this->*step)();
                } catch (...) {
                    HandleException();
                }
            }
        }
        WaitForNextCycle(cycleStartMs);
    }
}

void TLumoraApiThread::WaitForNextCycle(qint64 cycleStartMs)
{
    // One step is slept unconditionally, which keeps the loop from spinning when CheckSeconds is
    // 0. With 60 seconds and steps that took 12, about 48 remain; after steps that took 70, only
    // this one step is slept.
    FClock.Sleep(apiStepMs);
    // The cast comes before the multiplication, so a large CheckSeconds cannot overflow an int.
    while (FClock.ElapsedMs() - cycleStartMs < qint64(CheckSeconds) * 1000 && !IsCancelled())
        FClock.Sleep(apiStepMs);
}

void TLumoraApiThread::WaitForLumoraApi()
{
    while (!IsCancelled() && !FAvailability.Available()) {
        try {
            FAvailability.StartCheckAvailable();
        } catch (...) {
            HandleException();
        }
        // Reached after a failed start of the check as well, so a check that raises is repeated
        // every five seconds and not in a tight loop.
        const qint64 askedMs = FClock.ElapsedMs();
        while (!FAvailability.Available() && FClock.ElapsedMs() - askedMs < apiCheckMs) {
            if (IsCancelled())
                return;
            FClock.Sleep(apiStepMs);
        }
    }
}

void TLumoraApiThread::GetClickAndCollectStatus()
{
    IapiClickAndCollectStatusQueryRequest request = TapiClickAndCollectStatusQueryRequest::Create();
    request->CustomerPickupId = FAvailability.PosInternalCustomerId().GetValue();
    const IapiClickAndCollectStatusQueryResponse reply =
        FApi.ProductOrder().BeginClickAndCollectStatusQuery(request)->WaitForResult(RequestWaitMs);
    // A missing reply resets the count and the date, so an older answer is not shown as the
    // current one.
    FClickAndCollectInfo.NumberOfOrders = reply ? reply->OrderCount : 0;
    FClickAndCollectInfo.LastOrderDate =
        reply && reply->LastOrderDate.HasValue() ? reply->LastOrderDate.GetValue() : QDateTime();
    if (!ClickAndCollectInfoEvent)
        return;
    // This object lives on the main thread, so the handler runs there while the worker stands
    // still, and FClickAndCollectInfo does not change under it. The main thread must keep handling
    // events meanwhile: if it blocked on this worker here, both would wait forever.
    QMetaObject::invokeMethod(
        this,
        [this] {
            ClickAndCollectInfoEvent(FClickAndCollectInfo.NumberOfOrders, FClickAndCollectInfo.LastOrderDate);
        },
        Qt::BlockingQueuedConnection);
}

void TLumoraApiThread::workQueue(TWebOrderQueue::Kind kind,
                                 const std::function<bool(const db::Rows&, int)>& call)
{
    // Declared outside the try so the log can name the order in hand; 0 means that the failure
    // came before the first row.
    int orderId = 0;
    try {
        db::Connection session(POSConnectionString);
        TWebOrderQueue queue(session, kind, QueueClock);
        const db::Rows due = queue.Due();
        for (int row = 0; row < due.size() && !IsCancelled(); ++row) {
            orderId = due.value(row, 0).toInt();
            bool done = false;
            // A refused or failed call is one more failed attempt; the row stays for a later hour.
            try {
                done = call(due, row);
            } catch (const std::exception&) {
                done = false;
            }
            // Booked outside the inner try: a database error here ends the pass and is not
            // mistaken for a failed request.
            if (done)
                queue.Succeeded(orderId);
            else
                queue.Failed(orderId);
        }
    } catch (const std::exception& error) {
        if (FTextLog)
            FTextLog->AddToLogFile(QStringLiteral("Feil i DeleteInternetOrders, ordre %1 (%2)")
                                       .arg(orderId)
                                       .arg(QString::fromUtf8(error.what())));
    }
}

void TLumoraApiThread::DeleteInternetOrders()
{
    workQueue(TWebOrderQueue::Kind::Deletions, [this](const db::Rows& due, int row) {
        return FApi.ProductOrder().BeginDeleteOrder(due.value(row, 0).toInt())->WaitForResult(RequestWaitMs);
    });
}

void TLumoraApiThread::CancelInternetOrders()
{
    workQueue(TWebOrderQueue::Kind::Cancellations, [this](const db::Rows& due, int row) {
        const QString comment = due.value(row, QStringLiteral("OAK_KOMMENTAR")).toString();
        const QString stated = due.value(row, QStringLiteral("OAK_HISTORIKK_TYPE")).toString().trimmed();
        // A type of blanks only is trimmed to nothing and also gets the default.
        return FApi.ProductOrder()
            .BeginCancelOrder(due.value(row, 0).toInt(), TNullable<QString>(comment),
                              TNullable<QString>(stated.isEmpty() ? defaultHistoryType : stated))
            ->WaitForResult(RequestWaitMs);
    });
}

void TLumoraApiThread::RegisterOrderPayments()
{
    try {
        db::Connection session(POSConnectionString);
        // Without a QueueClock the payments go by the system clock, whereas the web order queues
        // are handed the null pointer itself.
        OrderPaymentRegistrations registrations(session, FLogger,
                                                QueueClock ? *QueueClock : SystemClock::instance());
        registrations.SendPending(BackOfficeOrderPayments(FApi.ProductOrder(), RequestWaitMs));
    } catch (const std::exception& error) {
        if (FTextLog)
            FTextLog->AddToLogFile(
                QStringLiteral("Feil i RegisterOrderPayments (%1)").arg(QString::fromUtf8(error.what())));
    }
}
