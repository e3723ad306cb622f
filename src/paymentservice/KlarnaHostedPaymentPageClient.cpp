/*
 * Builds and sends the HTTP calls for Klarna's hosted payment page. Each Begin method passes its
 * arguments to the base's Begin together with the thread class to create; the settings that every
 * constructor takes first are not among them, so the base has to supply them. The thread's
 * ExecuteApiCall joins the base URL with a path, fills in the id and sends the request. Four calls
 * turn the reply body into a message with ReadReply, while the callback returns it as text.
 */
#include "paymentservice/KlarnaHostedPaymentPageClient.h"

#include "paymentservice/KlarnaSessionMessageProperties.h"
#include "paymentservice/PaymentUrl.h"

namespace paymentservice {

std::unique_ptr<TapiKlarnaHostedPaymentPageCreateSessionThread>
TapiKlarnaHostedPaymentPageClient::BeginCreateSession(const TNullable<QString>& checkoutOrderId) const
{
    return Begin<TapiKlarnaHostedPaymentPageCreateSessionThread>(checkoutOrderId);
}

std::unique_ptr<TapiKlarnaHostedPaymentPageGetSessionThread>
TapiKlarnaHostedPaymentPageClient::BeginGetSession(const TNullable<QString>& sessionId) const
{
    return Begin<TapiKlarnaHostedPaymentPageGetSessionThread>(sessionId);
}

std::unique_ptr<TapiKlarnaHostedPaymentPageDisableSessionThread>
TapiKlarnaHostedPaymentPageClient::BeginDisableSession(const TNullable<QString>& sessionId) const
{
    return Begin<TapiKlarnaHostedPaymentPageDisableSessionThread>(sessionId);
}

std::unique_ptr<TapiKlarnaHostedPaymentPageDistributeSessionThread>
TapiKlarnaHostedPaymentPageClient::BeginDistributeSession(const IapiDistributionRequestV1DTO& request,
                                                          const TNullable<QString>& sessionId) const
{
    // The arguments go in the order in which the constructor takes them after the settings: the
    // request first, then the session id.
    return Begin<TapiKlarnaHostedPaymentPageDistributeSessionThread>(request, sessionId);
}

std::unique_ptr<TapiKlarnaHostedPaymentPageCallbackThread>
TapiKlarnaHostedPaymentPageClient::BeginCallback(const TNullable<QString>& userId,
                                                 const IapiKlarnaHPPV1CallbackDTO& model) const
{
    return Begin<TapiKlarnaHostedPaymentPageCallbackThread>(userId, model);
}

TapiKlarnaHostedPaymentPageCreateSessionThread::TapiKlarnaHostedPaymentPageCreateSessionThread(
    const TpaymentClientSettings& settings, TNullable<QString> checkoutOrderId)
    : TapiBaseThread(settings)
    , fCheckoutOrderId(std::move(checkoutOrderId))
{}

IapiKlarnaHPPCreateSessionResponseDTO
TapiKlarnaHostedPaymentPageCreateSessionThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    TpaymentUrl url(fSettings.BaseUrl,
                    QStringLiteral("klarnahostedpaymentpage/v1/createsession/{checkoutOrderId}?"));
    // The id is part of the path, so it goes through SetPathParameter together with the error text
    // for an id that is not set. The session calls below put their id in the query with Add, which
    // gets no such text.
    url.SetPathParameter(QStringLiteral("CheckoutOrderId"), fCheckoutOrderId,
                         QStringLiteral("Url parameter 'CheckoutOrderId' must be set"));
    // The empty braces stand for an empty body: the order id in the path is all that this call has
    // to say.
    return ReadReply<IapiKlarnaHPPCreateSessionResponseDTO>(http.Post(url.Text(), {}));
}

TapiKlarnaHostedPaymentPageGetSessionThread::TapiKlarnaHostedPaymentPageGetSessionThread(
    const TpaymentClientSettings& settings, TNullable<QString> sessionId)
    : TapiBaseThread(settings)
    , fSessionId(std::move(sessionId))
{}

IapiKlarnaHPPGetSessionResponseDTO
TapiKlarnaHostedPaymentPageGetSessionThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("klarnahostedpaymentpage/v1/getsession?"));
    url.Add(QStringLiteral("sessionId"), fSessionId);
    // Reading a session is the only GET here; creating, disabling, distributing and the callback
    // are POSTs.
    return ReadReply<IapiKlarnaHPPGetSessionResponseDTO>(http.Get(url.Text()));
}

TapiKlarnaHostedPaymentPageDisableSessionThread::TapiKlarnaHostedPaymentPageDisableSessionThread(
    const TpaymentClientSettings& settings, TNullable<QString> sessionId)
    : TapiBaseThread(settings)
    , fSessionId(std::move(sessionId))
{}

IapiKlarnaHPPDisableSessionResponseDTO
TapiKlarnaHostedPaymentPageDisableSessionThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("klarnahostedpaymentpage/v1/disablesession?"));
    url.Add(QStringLiteral("sessionId"), fSessionId);
    return ReadReply<IapiKlarnaHPPDisableSessionResponseDTO>(http.Post(url.Text(), {}));
}

// The initialisers follow the order of the fields in the class, request before session id, because
// that is the order in which C++ runs them.
TapiKlarnaHostedPaymentPageDistributeSessionThread::TapiKlarnaHostedPaymentPageDistributeSessionThread(
    const TpaymentClientSettings& settings, IapiDistributionRequestV1DTO request,
    TNullable<QString> sessionId)
    : TapiBaseThread(settings)
    , fRequest(std::move(request))
    , fSessionId(std::move(sessionId))
{}

IapiKlarnaHPPDistributeSessionResponseDTO
TapiKlarnaHostedPaymentPageDistributeSessionThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("klarnahostedpaymentpage/v1/distributesession?"));
    url.Add(QStringLiteral("sessionId"), fSessionId);
    // RequestBody turns the request message into what is posted, while the session id stays in the
    // query.
    return ReadReply<IapiKlarnaHPPDistributeSessionResponseDTO>(http.Post(url.Text(), RequestBody(fRequest)));
}

TapiKlarnaHostedPaymentPageCallbackThread::TapiKlarnaHostedPaymentPageCallbackThread(
    const TpaymentClientSettings& settings, TNullable<QString> userId, IapiKlarnaHPPV1CallbackDTO model)
    : TapiBaseThread(settings)
    , fUserId(std::move(userId))
    , fModel(std::move(model))
{}

TNullable<QString> TapiKlarnaHostedPaymentPageCallbackThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    TpaymentUrl url(fSettings.BaseUrl,
                    QStringLiteral("klarnahostedpaymentpage/v1/klarna-hpp-v1-callback/{userId}?"));
    url.SetPathParameter(QStringLiteral("UserId"), fUserId,
                         QStringLiteral("Url parameter 'UserId' must be set"));
    // The body does not go through ReadReply, so it is not parsed: a body of four characters, the
    // word ok in double quotes, comes back with its quotes. Bytes that are not valid UTF-8 become
    // replacement characters in the text and raise no error here.
    return QString::fromUtf8(http.Post(url.Text(), RequestBody(fModel)));
}

} // namespace paymentservice
