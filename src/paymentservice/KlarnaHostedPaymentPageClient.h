/*
 * Declares the client and the threads for sessions on Klarna's hosted payment page. A client
 * method returns a thread object that holds the ids and messages of one call. The thread's
 * ExecuteApiCall sends that call and returns the reply type named in the thread's base class. A
 * session is created from a checkout order id, and the later calls name it by its session id. None
 * of these threads overrides the base's wait time.
 */
#pragma once

#include "paymentservice/KlarnaSessionMessages.h"
#include "paymentservice/PaymentClientBase.h"

namespace paymentservice {

// The bodies of a distribution and of a callback; the till never builds one.
struct TKlarnaDistributionRequestTag;
using IapiDistributionRequestV1DTO = std::shared_ptr<TapiOpaqueRequest<TKlarnaDistributionRequestTag>>;

// A separate tag gives the callback model its own type, so it cannot be passed as a distribution
// request.
struct TKlarnaHppCallbackTag;
using IapiKlarnaHPPV1CallbackDTO = std::shared_ptr<TapiOpaqueRequest<TKlarnaHppCallbackTag>>;

// Needed ahead of the client, whose methods name these classes before their definitions below.
class TapiKlarnaHostedPaymentPageCreateSessionThread;
class TapiKlarnaHostedPaymentPageGetSessionThread;
class TapiKlarnaHostedPaymentPageDisableSessionThread;
class TapiKlarnaHostedPaymentPageDistributeSessionThread;
class TapiKlarnaHostedPaymentPageCallbackThread;

// The operations of the hosted payment page under "klarnahostedpaymentpage/v1/": the session a customer pays
// a Klarna order on.
class TapiKlarnaHostedPaymentPageClient : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    // Takes the checkout order id, while the get, disable and distribute calls take a session id.
    // Both are nullable strings, so the compiler accepts one in place of the other.
    std::unique_ptr<TapiKlarnaHostedPaymentPageCreateSessionThread>
    BeginCreateSession(const TNullable<QString>& checkoutOrderId) const;
    std::unique_ptr<TapiKlarnaHostedPaymentPageGetSessionThread>
    BeginGetSession(const TNullable<QString>& sessionId) const;
    std::unique_ptr<TapiKlarnaHostedPaymentPageDisableSessionThread>
    BeginDisableSession(const TNullable<QString>& sessionId) const;
    std::unique_ptr<TapiKlarnaHostedPaymentPageDistributeSessionThread>
    BeginDistributeSession(const IapiDistributionRequestV1DTO& request,
                           const TNullable<QString>& sessionId) const;
    std::unique_ptr<TapiKlarnaHostedPaymentPageCallbackThread>
    BeginCallback(const TNullable<QString>& userId, const IapiKlarnaHPPV1CallbackDTO& model) const;
};

class TapiKlarnaHostedPaymentPageCreateSessionThread final
    : public TapiBaseThread<IapiKlarnaHPPCreateSessionResponseDTO>
{
public:
    TapiKlarnaHostedPaymentPageCreateSessionThread(const TpaymentClientSettings& settings,
                                                   TNullable<QString> checkoutOrderId);

protected:
    IapiKlarnaHPPCreateSessionResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    // An id that is not set passes the constructor; it is first looked at when ExecuteApiCall
    // builds the path.
    const TNullable<QString> fCheckoutOrderId;
};

class TapiKlarnaHostedPaymentPageGetSessionThread final
    : public TapiBaseThread<IapiKlarnaHPPGetSessionResponseDTO>
{
public:
    TapiKlarnaHostedPaymentPageGetSessionThread(const TpaymentClientSettings& settings,
                                                TNullable<QString> sessionId);

protected:
    IapiKlarnaHPPGetSessionResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    const TNullable<QString> fSessionId;
};

class TapiKlarnaHostedPaymentPageDisableSessionThread final
    : public TapiBaseThread<IapiKlarnaHPPDisableSessionResponseDTO>
{
public:
    TapiKlarnaHostedPaymentPageDisableSessionThread(const TpaymentClientSettings& settings,
                                                    TNullable<QString> sessionId);

protected:
    IapiKlarnaHPPDisableSessionResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    const TNullable<QString> fSessionId;
};

class TapiKlarnaHostedPaymentPageDistributeSessionThread final
    : public TapiBaseThread<IapiKlarnaHPPDistributeSessionResponseDTO>
{
public:
    TapiKlarnaHostedPaymentPageDistributeSessionThread(const TpaymentClientSettings& settings,
                                                       IapiDistributionRequestV1DTO request,
                                                       TNullable<QString> sessionId);

protected:
    IapiKlarnaHPPDistributeSessionResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    // The message is shared with any other holder of the pointer and is turned into a body only in
    // ExecuteApiCall, so a change made to it before then is sent as well.
    const IapiDistributionRequestV1DTO fRequest;
    const TNullable<QString> fSessionId;
};

// The reply is the body as text.
class TapiKlarnaHostedPaymentPageCallbackThread final : public TapiBaseThread<TNullable<QString>>
{
public:
    TapiKlarnaHostedPaymentPageCallbackThread(const TpaymentClientSettings& settings,
                                              TNullable<QString> userId, IapiKlarnaHPPV1CallbackDTO model);

protected:
    // The result is a nullable string and not a shared pointer to a message as in the other four
    // threads, so callers test it in another way.
    TNullable<QString> ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    const TNullable<QString> fUserId;
    // Only the model goes into the body; the user id goes into the path.
    const IapiKlarnaHPPV1CallbackDTO fModel;
};

} // namespace paymentservice
