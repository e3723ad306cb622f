#pragma once

#include "backoffice/client/ApiClientSettings.h"
#include "backoffice/client/IdentityClient.h"
#include "backoffice/client/PaymentProviderClient.h"
#include "backoffice/client/StatusClient.h"
#include "backoffice/client/TestClient.h"
#include "frame/data/ApiFacade.h"
#include "frame/Money.h"
#include "frame/Nullable.h"

#include <atomic>
#include <memory>

#include <QMutex>
#include <QObject>

// What the facade is built from: the ini file's "LumoraApi"/"BaseUrl" and the settings row's department,
// till and API password, and where cancelled requests are logged.
struct TapiWrapperSettings
{
    QString BaseUrl;
    QString DepartmentNumber; // IN_AVDNR
    QString TillNumber;       // IN_KASSENR
    QString ApiPassword;      // IN_APIPASSORD, used as stored
    TApiLogCallback Log;
    int DeadlineMs = TapiClientSettings::DefaultDeadlineMs;
    qint64 MaxReplyBytes = TapiClientSettings::DefaultMaxReplyBytes;
};

// The one way to the back office's REST API: a client per controller, and what the last availability
// check found. Created, destroyed and called back on the main thread; StartCheckAvailable, Available and
// PosInternalCustomerId may be used from any thread, and so may the clients.
class TapiWrapper : public IApiFacade
{
public:
    // Starts the first availability check when both the address and the password are set.
    explicit TapiWrapper(const TapiWrapperSettings& settings);
    ~TapiWrapper() override;
    TapiWrapper(const TapiWrapper&) = delete;
    TapiWrapper& operator=(const TapiWrapper&) = delete;

    // "%s_%s" of the department and till numbers, blanks and control characters trimmed: 12_3.
    static QString UserName(const QString& departmentNumber, const QString& tillNumber);

    bool Available() const override { return fAvailable.load(); }
    // The till's internal customer id from the last check that found the till available; empty until then.
    TNullable<int> PosInternalCustomerId() const override;
    // The back office's settings for the shop while the last answer said available; none otherwise.
    IapiLumoraSettingsDto LumoraSettings() const;

    // Returns at once; the answer changes Available and the two values above later, on the main thread.
    // One check runs at a time: asked for while one runs, one more starts when that one has answered, so
    // the last answer applied is always that of the newest check.
    void StartCheckAvailable() override;

    // Main thread: the customer's available credit, 0 for an empty reply; waits up to 30 seconds while
    // events are processed and raises the request's error.
    Money GetAvailableCredit(int CustomerId);

    // Availability checks not yet answered and freed: 0 or 1.
    qsizetype RunningChecks() const;

    // What the requests of clients kept outside this facade are made with.
    const TapiClientSettings& ClientSettings() const { return fSettings; }
    const TapiStatusClient& Status() const { return fapiStatusClient; }
    const TapiTestClient& Test() const { return fapiTestClient; }
    const TapiIdentityClient& Identity() const { return fapiIdentityClient; }
    const TapiPaymentProviderClient& PaymentProvider() const { return fapiPaymentProviderClient; }

private:
    using StatusRequest = TapiThreadPtr<TapiStatusGetStatusThread>;

    void applyStatus(const IapiStatusDto& status);
    void releaseCheck();

    const TapiClientSettings fSettings;
    const TapiStatusClient fapiStatusClient;
    const TapiTestClient fapiTestClient;
    const TapiIdentityClient fapiIdentityClient;
    const TapiPaymentProviderClient fapiPaymentProviderClient;

    std::atomic<bool> fAvailable{false};
    mutable QMutex fStateLock;
    TNullable<int> fPosInternalCustomerId;
    IapiLumoraSettingsDto fLumoraSettings;

    mutable QMutex fChecksLock;
    StatusRequest fCheck;
    bool fCheckAgain = false;
    // Lives on the main thread; a finished check is released through it, after its callback returned.
    const std::unique_ptr<QObject> fMainThreadContext;
};
