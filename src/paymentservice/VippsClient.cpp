/*
 * Carries out six Vipps operations as thread objects. A Begin method of the client passes its
 * arguments on and returns an object that the caller owns, whose constructor stores them in const
 * members. ExecuteApiCall later builds a URL from the base address in the settings, sends it
 * through the HTTP client it is given and converts the answer to the result type. Five operations
 * send their values in the query and read a message envelope; the callback posts a body and
 * returns plain text.
 */
#include "paymentservice/VippsClient.h"

#include "paymentservice/PaymentUrl.h"
#include "paymentservice/VippsMessageProperties.h"

namespace paymentservice {

std::unique_ptr<TapiVippsInitiatePaymentThread>
TapiVippsClient::BeginInitiatePayment(const TNullable<QString>& phoneNumber,
                                      const TNullable<QString>& orderId, int amount,
                                      const TNullable<QString>& transactionText) const
{
    // The arguments must follow the order of the thread's constructor after its settings. Phone
    // number and order id have the same type, so swapping them would still compile.
    return Begin<TapiVippsInitiatePaymentThread>(phoneNumber, orderId, amount, transactionText);
}

std::unique_ptr<TapiVippsCancelPaymentThread>
TapiVippsClient::BeginCancelPayment(const TNullable<QString>& orderId,
                                    const TNullable<QString>& transactionText) const
{
    return Begin<TapiVippsCancelPaymentThread>(orderId, transactionText);
}

std::unique_ptr<TapiVippsCapturePaymentThread>
TapiVippsClient::BeginCapturePayment(const TNullable<QString>& orderId,
                                     const TNullable<QString>& transactionText, int amount) const
{
    return Begin<TapiVippsCapturePaymentThread>(orderId, transactionText, amount);
}

std::unique_ptr<TapiVippsRefundPaymentThread>
TapiVippsClient::BeginRefundPayment(const TNullable<QString>& orderId,
                                    const TNullable<QString>& transactionText, int amount) const
{
    return Begin<TapiVippsRefundPaymentThread>(orderId, transactionText, amount);
}

std::unique_ptr<TapiVippsDetailsPaymentThread>
TapiVippsClient::BeginDetailsPayment(const TNullable<QString>& orderId) const
{
    return Begin<TapiVippsDetailsPaymentThread>(orderId);
}

std::unique_ptr<TapiVippsCallbackThread> TapiVippsClient::BeginCallback(const TNullable<QString>& orderId,
                                                                        const IapiVippsCallback& model) const
{
    return Begin<TapiVippsCallbackThread>(orderId, model);
}

// Texts come in by value and are moved into the members, so the object has its own copies and does
// not depend on the lifetime of the caller's variables.
TapiVippsInitiatePaymentThread::TapiVippsInitiatePaymentThread(const TpaymentClientSettings& settings,
                                                               TNullable<QString> phoneNumber,
                                                               TNullable<QString> orderId, int amount,
                                                               TNullable<QString> transactionText)
    : TapiBaseThread(settings)
    , fPhoneNumber(std::move(phoneNumber))
    , fOrderId(std::move(orderId))
    , fAmount(amount)
    , fTransactionText(std::move(transactionText))
{}

IapiVippsInitiatePaymentResponseDTO TapiVippsInitiatePaymentThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    // The path ends in "?" because the values that follow are query parameters.
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("vipps/v2/initiatepayment?"));
    // The amount goes out without conversion: for 125.00 the caller must already have passed
    // 12500. The URL text is taken after the last Add, so a new parameter has to be added before
    // that point.
    url.Add(QStringLiteral("phoneNumber"), fPhoneNumber)
        .Add(QStringLiteral("orderId"), fOrderId)
        .Add(QStringLiteral("amount"), fAmount)
        .Add(QStringLiteral("transactionText"), fTransactionText);
    // The body is empty because the query already carries the values. The type argument decides
    // which envelope the reply is read into and must agree with the return type.
    return ReadReply<IapiVippsInitiatePaymentResponseDTO>(http.Post(url.Text(), {}));
}

TapiVippsCancelPaymentThread::TapiVippsCancelPaymentThread(const TpaymentClientSettings& settings,
                                                           TNullable<QString> orderId,
                                                           TNullable<QString> transactionText)
    : TapiBaseThread(settings)
    , fOrderId(std::move(orderId))
    , fTransactionText(std::move(transactionText))
{}

IapiVippsCancelResponseDTO TapiVippsCancelPaymentThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("vipps/v2/cancelpayment?"));
    url.Add(QStringLiteral("orderId"), fOrderId).Add(QStringLiteral("transactionText"), fTransactionText);
    // Cancel is the one operation here sent with PUT; initiate, capture, refund and callback use
    // POST, and details uses GET. No amount is sent, so this call cannot ask for a partial cancel.
    return ReadReply<IapiVippsCancelResponseDTO>(http.Put(url.Text(), {}));
}

TapiVippsCapturePaymentThread::TapiVippsCapturePaymentThread(const TpaymentClientSettings& settings,
                                                             TNullable<QString> orderId,
                                                             TNullable<QString> transactionText, int amount)
    : TapiBaseThread(settings)
    , fOrderId(std::move(orderId))
    , fTransactionText(std::move(transactionText))
    , fAmount(amount)
{}

IapiVippsCaptureResponseDTO TapiVippsCapturePaymentThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("vipps/v2/capturepayment?"));
    // The amount is sent as given and is not compared here with what is left to capture; the
    // reply's TransactionSummary has RemainingAmountToCapture for that.
    url.Add(QStringLiteral("orderId"), fOrderId)
        .Add(QStringLiteral("transactionText"), fTransactionText)
        .Add(QStringLiteral("amount"), fAmount);
    return ReadReply<IapiVippsCaptureResponseDTO>(http.Post(url.Text(), {}));
}

TapiVippsRefundPaymentThread::TapiVippsRefundPaymentThread(const TpaymentClientSettings& settings,
                                                           TNullable<QString> orderId,
                                                           TNullable<QString> transactionText, int amount)
    : TapiBaseThread(settings)
    , fOrderId(std::move(orderId))
    , fTransactionText(std::move(transactionText))
    , fAmount(amount)
{}

IapiVippsRefundResponseDTO TapiVippsRefundPaymentThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    // A refund sends the same three parameters as a capture, with the same verb. The path alone
    // tells the service which one is meant, so a path copied from the other method would move the
    // money the wrong way.
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("vipps/v2/refundpayment?"));
    url.Add(QStringLiteral("orderId"), fOrderId)
        .Add(QStringLiteral("transactionText"), fTransactionText)
        .Add(QStringLiteral("amount"), fAmount);
    return ReadReply<IapiVippsRefundResponseDTO>(http.Post(url.Text(), {}));
}

TapiVippsDetailsPaymentThread::TapiVippsDetailsPaymentThread(const TpaymentClientSettings& settings,
                                                             TNullable<QString> orderId)
    : TapiBaseThread(settings)
    , fOrderId(std::move(orderId))
{}

IapiVippsDetailsResponseDTO TapiVippsDetailsPaymentThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("vipps/v2/detailspayment?"));
    url.Add(QStringLiteral("orderId"), fOrderId);
    // Get takes just the URL; there is no body argument as in the Post and Put calls.
    return ReadReply<IapiVippsDetailsResponseDTO>(http.Get(url.Text()));
}

// The model is taken over as a shared pointer, so the body object behind it is not copied.
TapiVippsCallbackThread::TapiVippsCallbackThread(const TpaymentClientSettings& settings,
                                                 TNullable<QString> orderId, IapiVippsCallback model)
    : TapiBaseThread(settings)
    , fOrderId(std::move(orderId))
    , fModel(std::move(model))
{}

TNullable<QString> TapiVippsCallbackThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("vipps/v2/payments/{orderId}?"));
    // The order id is a path parameter here, not a query value as in the other operations, and the
    // call also passes the text that says it must be set.
    url.SetPathParameter(QStringLiteral("OrderId"), fOrderId,
                         QStringLiteral("Url parameter 'OrderId' must be set"));
    // The body is built from the model at this point, not when the thread object was created. The
    // reply is not parsed into an envelope, so there is no StatusCode to test; bytes that are not
    // valid UTF-8 become replacement characters instead of causing an error.
    return QString::fromUtf8(http.Post(url.Text(), RequestBody(fModel)));
}

} // namespace paymentservice
