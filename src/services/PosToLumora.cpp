#include "services/PosToLumora.h"

#include "backoffice/client/ApiRegionHelper.h"
#include "backoffice/client/ApiWrapper.h"
#include "frame/db/Connection.h"
#include "frame/log/Logger.h"
#include "services/CreditSlipUpload.h"
#include "services/GiftCardUpload.h"
#include "services/HoursUpload.h"
#include "services/OrderUpload.h"
#include "services/ReconciliationUpload.h"
#include "services/WorkerClock.h"

namespace {

constexpr int stepMs = 1000;
constexpr int availabilityCheckMs = 5000;
constexpr int defaultTimeimporttype = 1;

} // namespace

TPosToLumoraThread::TPosToLumoraThread(TThreadList& AThreadList, const TapiWrapper& api,
                                       IApiFacade& availability, TLogger& logger, TWorkerClock& clock)
    : TLumoraPosThread(AThreadList)
    , FApi(api)
    , FAvailability(availability)
    , FLogger(logger)
    , FClock(clock)
{}

void TPosToLumoraThread::Execute()
{
    FException = nullptr;
    while (!IsCancelled() && !isInterruptionRequested()) {
        WaitForApiAvailable();
        // Cancelled while waiting: nothing is sent to a back office that may not answer.
        if (IsCancelled())
            break;
        const qint64 passStartMs = FClock.ElapsedMs();
        RunPass();
        WaitForNextPass(passStartMs);
    }
}

void TPosToLumoraThread::RunPass()
{
    try {
        // The connection is the worker's own and lives for one pass on its thread.
        db::Connection session(POSConnectionString);
        UpdateTimeimporttype();
        const TUploadSettings settings{CashPointId, RequestWaitMs, [this] { return IsCancelled(); },
                                       RecordClock};
        // A failing row raises and holds back every kind behind it until it is accepted; a receipt the back
        // office refused is set aside instead.
        TOrderUpload(session, FApi, FAvailability, FLogger, settings).UploadOrders();
        TReconciliationUpload(session, FApi, FAvailability, FLogger, settings).UploadReconciliations();
        TGiftCardUpload(session, FApi, FLogger, settings).UploadGiftCards();
        TCreditSlipUpload(session, FApi, FLogger, settings).UploadCreditSlips();
        THoursUpload(session, FApi, FAvailability, settings, FTimeimporttype).UploadHours();
    } catch (...) {
        HandleException();
    }
}

void TPosToLumoraThread::WaitForNextPass(qint64 passStartMs)
{
    FClock.Sleep(stepMs);
    while (FClock.ElapsedMs() - passStartMs < qint64(CheckSeconds) * 1000 && !IsCancelled())
        FClock.Sleep(stepMs);
}

bool TPosToLumoraThread::CheckAvailable(bool always)
{
    // A check that cannot even be started is logged, and the wait goes on with the next one.
    try {
        if (always || !FAvailability.Available())
            FAvailability.StartCheckAvailable();
        return true;
    } catch (...) {
        HandleException();
        return false;
    }
}

void TPosToLumoraThread::WaitForApiAvailable()
{
    bool checkNow = CheckAvailable(true);
    qint64 askedMs = FClock.ElapsedMs();
    while (!IsCancelled() && !FAvailability.Available()) {
        if (checkNow) {
            CheckAvailable(false);
            askedMs = FClock.ElapsedMs();
        }
        while (!IsCancelled() && !FAvailability.Available() &&
               FClock.ElapsedMs() - askedMs < availabilityCheckMs)
            FClock.Sleep(stepMs);
        checkNow = true;
    }
}

void TPosToLumoraThread::UpdateTimeimporttype()
{
    if (FTimeimporttype.HasValue())
        return;
    const IapiDepartmentDto department = FindDepartmentById(DepartmentNumber, FApi, RequestWaitMs);
    // Not found: asked again next pass, and hours wait meanwhile.
    if (!department)
        return;
    FTimeimporttype = department->Timeimporttype.GetValueOrDefault(defaultTimeimporttype);
}

void TPosToLumoraThread::DoHandleException()
{
    TLumoraPosThread::DoHandleException();
    WithException([this](const std::exception& error) {
        FLogger.LogError(error, QStringLiteral("Error in TPosToLumoraThread {Message}"),
                         {ExceptionMessage()});
    });
}
