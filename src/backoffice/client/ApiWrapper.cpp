/*
 * Builds one settings object, hands it to every controller client, and keeps the outcome of the
 * latest availability check for readers on other threads. A check runs from StartCheckAvailable
 * through applyStatus, which stores the answer, to releaseCheck, which frees the request and
 * starts another if one was asked for meanwhile. fStateLock guards the customer id and settings,
 * fChecksLock the running request and its repeat flag; no method holds both at once.
 */
#include "backoffice/client/ApiWrapper.h"
#include "backoffice/model/ApiTrim.h"

#include <utility>

#include <QCoreApplication>

namespace {

constexpr int CreditWaitMs = 30000;

TapiClientSettings clientSettings(const TapiWrapperSettings& settings)
{
    TapiClientSettings result;
    result.BaseUrl = settings.BaseUrl;
    result.Username = TapiWrapper::UserName(settings.DepartmentNumber, settings.TillNumber);
    result.Password = settings.ApiPassword;
    result.Log = settings.Log;
    result.DeadlineMs = settings.DeadlineMs;
    result.MaxReplyBytes = settings.MaxReplyBytes;
    return result;
}

} // namespace

// Both numbers are filled in by a single arg call, so a percent sequence inside the first is not
// replaced by the second. " 12" and "3 " give "12_3".
QString TapiWrapper::UserName(const QString& departmentNumber, const QString& tillNumber)
{
    return QStringLiteral("%1_%2").arg(ApiTrimmed(departmentNumber), ApiTrimmed(tillNumber));
}

// The clients are constructed from fSettings, so it has to stay declared ahead of them in the
// class. fMainThreadContext is declared last and therefore destroyed first, which drops any
// release still queued on it before the other members go.
TapiWrapper::TapiWrapper(const TapiWrapperSettings& settings)
    : fSettings(clientSettings(settings))
    , fapiProductOrderClient(fSettings)
    , fapiProductOrderHistoryClient(fSettings)
    , fapiProductOrderDeliveryClient(fSettings)
    , fapiStatusClient(fSettings)
    , fapiTestClient(fSettings)
    , fapiCustomerClient(fSettings)
    , fapiRegionClient(fSettings)
    , fapiBringClient(fSettings)
    , fapiSupplierClient(fSettings)
    , fapiGoodsReceiptClient(fSettings)
    , fapiCashHandlingClient(fSettings)
    , fapiBemberClient(fSettings)
    , fapiShopOrderClient(fSettings)
    , fapiShopReconciliationClient(fSettings)
    , fapiConsignorClient(fSettings)
    , fapiSmsClient(fSettings)
    , fapiShippingOptionsClient(fSettings)
    , fapiAddressClient(fSettings)
    , fapiProductClient(fSettings)
    , fapiIntouchClient(fSettings)
    , fapiProductItemPriceClient(fSettings)
    , fapiPosReasonClient(fSettings)
    , fapiProductOrderReasonClient(fSettings)
    , fapiGreenGateClient(fSettings)
    , fapiIdentityClient(fSettings)
    , fapiPosGiftcardClient(fSettings)
    , fapiPosVoucherClient(fSettings)
    , fapiProductItemOfferClient(fSettings)
    , fapiShopSignatureClient(fSettings)
    , fapiShopHoursClient(fSettings)
    , fapiPaymentProviderClient(fSettings)
    , fapiOrganizationalStructureClient(fSettings)
    , fapiPeppolClient(fSettings)
    , fapiReplenishmentClient(fSettings)
    , fMainThreadContext(std::make_unique<QObject>())
{
    // Started from the body because the callbacks use the members, all of which are constructed by
    // now.
    if (!fSettings.BaseUrl.isEmpty() && !fSettings.Password.isEmpty())
        StartCheckAvailable();
}

TapiWrapper::~TapiWrapper()
{
    // The request is taken out under the lock but destroyed after it is released, so its teardown
    // never runs while fChecksLock is held.
    StatusRequest running;
    {
        const QMutexLocker lock(&fChecksLock);
        running.swap(fCheck);
    }
    // Destroying a request clears its callbacks first, so none reaches the facade any more.
    running.reset();
}

TNullable<int> TapiWrapper::PosInternalCustomerId() const
{
    const QMutexLocker lock(&fStateLock);
    return fPosInternalCustomerId;
}

IapiLumoraSettingsDto TapiWrapper::LumoraSettings() const
{
    const QMutexLocker lock(&fStateLock);
    return fLumoraSettings;
}

IapiLumoraSettingsDto TapiWrapper::LastKnownLumoraSettings() const
{
    const QMutexLocker lock(&fStateLock);
    return fLastKnownLumoraSettings;
}

qsizetype TapiWrapper::RunningChecks() const
{
    const QMutexLocker lock(&fChecksLock);
    return fCheck ? 1 : 0;
}

void TapiWrapper::StartCheckAvailable()
{
    // Kept as a plain pointer because the calls below happen outside the lock. Apart from the
    // destructor, only releaseCheck empties fCheck, and that is reached from the callbacks
    // attached last.
    TapiStatusGetStatusThread* check = nullptr;
    {
        const QMutexLocker lock(&fChecksLock);
        if (fCheck) {
            // A flag, not a count: three calls during one running check lead to one further check.
            fCheckAgain = true;
            return;
        }
        fCheck = fapiStatusClient.BeginGetStatus();
        check = fCheck.get();
    }
    // The facade frees its checks on the main thread, whichever thread started them.
    if (!TapiHandOver::OnMainThread())
        check->moveToThread(QCoreApplication::instance()->thread());
    // Not under the lock: from another thread, a check that has already answered hands its callback over
    // to the main thread and waits for it.
    check->WithCallback(
        [this](const IapiStatusDto& status) {
            applyStatus(status);
            releaseCheck();
        },
        [this](const QString&) {
            fAvailable = false;
            releaseCheck();
        });
}

void TapiWrapper::applyStatus(const IapiStatusDto& status)
{
    const QMutexLocker lock(&fStateLock);
    // An empty reply says nothing about the till; it counts as a failed check.
    if (!status) {
        fAvailable = false;
        return;
    }
    // Both must hold: a back office that is up but has not authenticated this till counts as
    // unavailable.
    if (status->IsAvailable && status->IsPosAuthenticated) {
        fPosInternalCustomerId = status->PosInternalCustomerId;
        fLumoraSettings = status->Settings;
        // An available answer without settings clears the current ones above but leaves the last
        // known ones in place.
        if (status->Settings)
            fLastKnownLumoraSettings = status->Settings;
        // Raised after the values are stored, so a thread that sees it and then asks for the id
        // waits for the lock and finds them filled in.
        fAvailable = true;
        return;
    }
    fAvailable = false;
    fLumoraSettings.reset();
}

void TapiWrapper::releaseCheck()
{
    // The callback runs inside the request's hand-over; the request is freed once that has returned.
    QMetaObject::invokeMethod(
        fMainThreadContext.get(),
        [this] {
            StatusRequest finished;
            bool again = false;
            {
                const QMutexLocker lock(&fChecksLock);
                // fCheck must be empty before StartCheckAvailable is called again, or that call
                // would merely set the flag once more and start nothing.
                finished.swap(fCheck);
                std::swap(again, fCheckAgain);
            }
            finished.reset();
            if (again)
                StartCheckAvailable();
        },
        Qt::QueuedConnection);
}

Money TapiWrapper::GetAvailableCredit(int CustomerId)
{
    // The local owner keeps the request alive until the wait has returned.
    const auto request = StartApiRequest<TapiCustomerGetAvailableCreditThread>(fSettings, CustomerId);
    return request->WaitForResultWithProcessMessages(CreditWaitMs);
}
