/*
 * Carries out the Klarna calls of the payment service. Each Begin method passes its arguments to
 * Begin for one thread type and gives the caller ownership of the resulting object through a
 * unique_ptr. The thread keeps the arguments until its ExecuteApiCall builds the address from the
 * base URL in the settings, sends the request through the HTTP client it is handed and lets
 * ReadReply produce the typed reply. Calls with a request object send it as the body; the others
 * put their values in the query. Create, capture and refund use POST, cancel and release PUT, and
 * fetching an order GET.
 */
#include "paymentservice/KlarnaClient.h"

#include "paymentservice/KlarnaCheckoutMessageProperties.h"
#include "paymentservice/KlarnaOrderMessageProperties.h"
#include "paymentservice/PaymentUrl.h"

namespace paymentservice {

std::unique_ptr<TapiKlarnaCreateOrderThread>
TapiKlarnaClient::BeginCreateOrder(const IapiKlarnaCreateOrderDTO& request) const
{
    // The thread's constructor also wants the settings as its first argument. They are not passed
    // here, so Begin has to supply them; the arguments given must match the rest of the
    // constructor in order.
    return Begin<TapiKlarnaCreateOrderThread>(request);
}

std::unique_ptr<TapiKlarnaCapturePaymentThread>
TapiKlarnaClient::BeginCapturePayment(const TNullable<QString>& orderId, int amount,
                                      const TNullable<QString>& transactionText,
                                      const TNullable<QString>& internalReference) const
{
    // Text and reference have the same type, so swapping them would still compile. Keep the order
    // of the constructor.
    return Begin<TapiKlarnaCapturePaymentThread>(orderId, amount, transactionText, internalReference);
}

std::unique_ptr<TapiKlarnaCapturePaymentWithOrderLinesThread>
TapiKlarnaClient::BeginCapturePaymentWithOrderLines(
    const IapiKlarnaCaptureWithOrderLinesRequestDTO& request) const
{
    // There is no separate order id parameter, so whatever identifies the order has to be inside
    // the request.
    return Begin<TapiKlarnaCapturePaymentWithOrderLinesThread>(request);
}

std::unique_ptr<TapiKlarnaRefundPaymentThread>
TapiKlarnaClient::BeginRefundPayment(const TNullable<QString>& orderId, int amount,
                                     const TNullable<QString>& transactionText,
                                     const TNullable<QString>& internalReference) const
{
    return Begin<TapiKlarnaRefundPaymentThread>(orderId, amount, transactionText, internalReference);
}

std::unique_ptr<TapiKlarnaRefundPaymentWithOrderLinesThread>
TapiKlarnaClient::BeginRefundPaymentWithOrderLines(
    const IapiKlarnaRefundWithOrderLinesRequestDTO& request) const
{
    return Begin<TapiKlarnaRefundPaymentWithOrderLinesThread>(request);
}

std::unique_ptr<TapiKlarnaCancelOrderThread>
TapiKlarnaClient::BeginCancelOrder(const TNullable<QString>& orderId) const
{
    return Begin<TapiKlarnaCancelOrderThread>(orderId);
}

std::unique_ptr<TapiKlarnaReleaseRemainingAuthorizationThread>
TapiKlarnaClient::BeginReleaseRemainingAuthorization(const TNullable<QString>& orderId) const
{
    return Begin<TapiKlarnaReleaseRemainingAuthorizationThread>(orderId);
}

std::unique_ptr<TapiKlarnaDetailsPaymentThread>
TapiKlarnaClient::BeginDetailsPayment(const TNullable<QString>& orderId) const
{
    return Begin<TapiKlarnaDetailsPaymentThread>(orderId);
}

// Takes over a shared pointer and not a copy of the order, so the caller and the thread may refer
// to the same object.
TapiKlarnaCreateOrderThread::TapiKlarnaCreateOrderThread(const TpaymentClientSettings& settings,
                                                         IapiKlarnaCreateOrderDTO request)
    : TapiBaseThread(settings)
    , fRequest(std::move(request))
{}

IapiKlarnaCreateOrderResponseDTO TapiKlarnaCreateOrderThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("klarna/v3/createorder?"));
    // The body is made here and not in the constructor, so changes made to the shared request
    // before this point are sent as well. Avoid altering the request while the call is under way.
    return ReadReply<IapiKlarnaCreateOrderResponseDTO>(http.Post(url.Text(), RequestBody(fRequest)));
}

// The texts are taken by value and moved into the members, so the caller's own variables may
// change or go away once the thread exists.
TapiKlarnaCapturePaymentThread::TapiKlarnaCapturePaymentThread(const TpaymentClientSettings& settings,
                                                               TNullable<QString> orderId, int amount,
                                                               TNullable<QString> transactionText,
                                                               TNullable<QString> internalReference)
    : TapiBaseThread(settings)
    , fOrderId(std::move(orderId))
    , fAmount(amount)
    , fTransactionText(std::move(transactionText))
    , fInternalReference(std::move(internalReference))
{}

IapiKlarnaCaptureResponseDTO TapiKlarnaCapturePaymentThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    // The literal already ends with the question mark that opens the query, so Add is only given
    // names and values.
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("klarna/v3/capture?"));
    // Add is called for all four values, also when a text is unset; what an unset value does to
    // the address is decided in Add.
    url.Add(QStringLiteral("orderId"), fOrderId)
        .Add(QStringLiteral("amount"), fAmount)
        .Add(QStringLiteral("transactionText"), fTransactionText)
        .Add(QStringLiteral("internalReference"), fInternalReference);
    // The empty braces stand for the body, since everything this call has to say is in the query.
    return ReadReply<IapiKlarnaCaptureResponseDTO>(http.Post(url.Text(), {}));
}

TapiKlarnaCapturePaymentWithOrderLinesThread::TapiKlarnaCapturePaymentWithOrderLinesThread(
    const TpaymentClientSettings& settings, IapiKlarnaCaptureWithOrderLinesRequestDTO request)
    : TapiBaseThread(settings)
    , fRequest(std::move(request))
{}

IapiKlarnaCaptureResponseDTO
TapiKlarnaCapturePaymentWithOrderLinesThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("klarna/v3/capturewithorderlines?"));
    // The reply type is the same as for a capture by amount, so callers can handle both results
    // with the same code.
    return ReadReply<IapiKlarnaCaptureResponseDTO>(http.Post(url.Text(), RequestBody(fRequest)));
}

TapiKlarnaRefundPaymentThread::TapiKlarnaRefundPaymentThread(const TpaymentClientSettings& settings,
                                                             TNullable<QString> orderId, int amount,
                                                             TNullable<QString> transactionText,
                                                             TNullable<QString> internalReference)
    : TapiBaseThread(settings)
    , fOrderId(std::move(orderId))
    , fAmount(amount)
    , fTransactionText(std::move(transactionText))
    , fInternalReference(std::move(internalReference))
{}

IapiKlarnaRefundResponseDTO TapiKlarnaRefundPaymentThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    // The path alone makes this a refund. A capture and a refund of 500 send the same four
    // parameters, and the sign of the amount plays no part.
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("klarna/v3/refund?"));
    url.Add(QStringLiteral("orderId"), fOrderId)
        .Add(QStringLiteral("amount"), fAmount)
        .Add(QStringLiteral("transactionText"), fTransactionText)
        .Add(QStringLiteral("internalReference"), fInternalReference);
    return ReadReply<IapiKlarnaRefundResponseDTO>(http.Post(url.Text(), {}));
}

TapiKlarnaRefundPaymentWithOrderLinesThread::TapiKlarnaRefundPaymentWithOrderLinesThread(
    const TpaymentClientSettings& settings, IapiKlarnaRefundWithOrderLinesRequestDTO request)
    : TapiBaseThread(settings)
    , fRequest(std::move(request))
{}

IapiKlarnaRefundResponseDTO
TapiKlarnaRefundPaymentWithOrderLinesThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("klarna/v3/refundwithorderlines?"));
    // Shares its reply type with the refund by amount, while the details of the refund travel in
    // the body.
    return ReadReply<IapiKlarnaRefundResponseDTO>(http.Post(url.Text(), RequestBody(fRequest)));
}

TapiKlarnaCancelOrderThread::TapiKlarnaCancelOrderThread(const TpaymentClientSettings& settings,
                                                         TNullable<QString> orderId)
    : TapiBaseThread(settings)
    , fOrderId(std::move(orderId))
{}

IapiKlarnaCancelOrderResponseDTO TapiKlarnaCancelOrderThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("klarna/v3/cancelorder?"));
    url.Add(QStringLiteral("orderId"), fOrderId);
    // Sent as PUT, unlike capture and refund, with the order id in the query and an empty body.
    return ReadReply<IapiKlarnaCancelOrderResponseDTO>(http.Put(url.Text(), {}));
}

TapiKlarnaReleaseRemainingAuthorizationThread::TapiKlarnaReleaseRemainingAuthorizationThread(
    const TpaymentClientSettings& settings, TNullable<QString> orderId)
    : TapiBaseThread(settings)
    , fOrderId(std::move(orderId))
{}

IapiKlarnaReleaseRemainingAutorizationResponseDTO
TapiKlarnaReleaseRemainingAuthorizationThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("klarna/v3/releaseremainingauthorization?"));
    url.Add(QStringLiteral("orderId"), fOrderId);
    // The reply type is spelled Autorization, whereas the thread is spelled Authorization; a text
    // search for one does not find the other.
    return ReadReply<IapiKlarnaReleaseRemainingAutorizationResponseDTO>(http.Put(url.Text(), {}));
}

TapiKlarnaDetailsPaymentThread::TapiKlarnaDetailsPaymentThread(const TpaymentClientSettings& settings,
                                                               TNullable<QString> orderId)
    : TapiBaseThread(settings)
    , fOrderId(std::move(orderId))
{}

IapiKlarnaGetOrderResponseDTO TapiKlarnaDetailsPaymentThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("klarna/v3/getorder?"));
    url.Add(QStringLiteral("orderId"), fOrderId);
    // The only GET among these calls, so it takes just the address and no body argument.
    return ReadReply<IapiKlarnaGetOrderResponseDTO>(http.Get(url.Text()));
}

} // namespace paymentservice
