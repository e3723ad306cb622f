/*
 * Carries out the Swish operations, each as a request thread that holds its arguments and performs
 * one HTTP exchange. A Begin method on the client passes the arguments to the thread type's
 * constructor, which keeps them in its own fields. ExecuteApiCall later runs on the request's
 * thread, builds the address from those fields, sends it and turns the reply into the result. What
 * it raises ends up as the request's error text, not as an exception in the code that called
 * Begin.
 */
#include "paymentservice/SwishClient.h"

#include "paymentservice/PaymentUrl.h"
#include "paymentservice/SwishMessageProperties.h"

namespace paymentservice {

std::unique_ptr<TapiSwishCreatePaymentThread> TapiSwishClient::BeginCreatePayment(
    const TNullable<QString>& phoneNumber, const TNullable<QString>& localOrderId, Money amount,
    const TNullable<QString>& message, const TNullable<QString>& currency) const
{
    // The arguments must stand in the order of the thread's constructor. Four of them share one
    // type, so two swapped texts would still compile and be sent under each other's names.
    return Begin<TapiSwishCreatePaymentThread>(phoneNumber, localOrderId, amount, message, currency);
}

std::unique_ptr<TapiSwishCancelPaymentThread>
TapiSwishClient::BeginCancelPayment(const TNullable<QString>& paymentInstructionUUID) const
{
    return Begin<TapiSwishCancelPaymentThread>(paymentInstructionUUID);
}

std::unique_ptr<TapiSwishCreateRefundThread>
TapiSwishClient::BeginCreateRefund(const TNullable<QString>& originalPaymentReference,
                                   const TNullable<QString>& message, Money amount,
                                   const TNullable<QString>& currency) const
{
    // Here the message comes before the amount, the other way round from BeginCreatePayment.
    return Begin<TapiSwishCreateRefundThread>(originalPaymentReference, message, amount, currency);
}

std::unique_ptr<TapiSwishGetRefundThread>
TapiSwishClient::BeginGetRefund(const TNullable<QString>& refundInstructionUUID) const
{
    return Begin<TapiSwishGetRefundThread>(refundInstructionUUID);
}

std::unique_ptr<TapiSwishDetailsPaymentThread>
TapiSwishClient::BeginDetailsPayment(const TNullable<QString>& paymentInstructionUUID) const
{
    return Begin<TapiSwishDetailsPaymentThread>(paymentInstructionUUID);
}

std::unique_ptr<TapiSwishCallbackThread>
TapiSwishClient::BeginCallback(const TNullable<QString>& instructionUUID,
                               const IapiPaymentResponse& model) const
{
    // The thread shares the model object with the caller, as only the pointer is copied.
    return Begin<TapiSwishCallbackThread>(instructionUUID, model);
}

// The texts are taken by value and moved into the fields, so the request does not depend on the
// caller's strings once it has begun.
TapiSwishCreatePaymentThread::TapiSwishCreatePaymentThread(const TpaymentClientSettings& settings,
                                                           TNullable<QString> phoneNumber,
                                                           TNullable<QString> localOrderId, Money amount,
                                                           TNullable<QString> message,
                                                           TNullable<QString> currency)
    : TapiBaseThread(settings)
    , fPhoneNumber(std::move(phoneNumber))
    , fLocalOrderId(std::move(localOrderId))
    , fAmount(amount)
    , fMessage(std::move(message))
    , fCurrency(std::move(currency))
{}

IapiSwishPaymentResponseDTO TapiSwishCreatePaymentThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    // The parameters travel in the address and the body is empty. With order "17", amount 100,
    // currency "SEK" and no phone number or message, the address ends in
    // "swish/createpayment?localOrderId=17&amount=100&currency=SEK&".
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("swish/createpayment?"));
    url.Add(QStringLiteral("phoneNumber"), fPhoneNumber)
        .Add(QStringLiteral("localOrderId"), fLocalOrderId)
        .Add(QStringLiteral("amount"), fAmount)
        .Add(QStringLiteral("message"), fMessage)
        .Add(QStringLiteral("currency"), fCurrency);
    return ReadReply<IapiSwishPaymentResponseDTO>(http.Post(url.Text(), {}));
}

TapiSwishCancelPaymentThread::TapiSwishCancelPaymentThread(const TpaymentClientSettings& settings,
                                                           TNullable<QString> paymentInstructionUUID)
    : TapiBaseThread(settings)
    , fPaymentInstructionUUID(std::move(paymentInstructionUUID))
{}

IapiSwishPaymentResponseDTO TapiSwishCancelPaymentThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    // An absent UUID is not refused here: Add leaves it out and the request goes out as
    // "swish/cancelpayment?".
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("swish/cancelpayment?"));
    url.Add(QStringLiteral("paymentInstructionUUID"), fPaymentInstructionUUID);
    // Cancelling is a PUT with an empty body, and its reply is read as the same type as that of
    // creating a payment.
    return ReadReply<IapiSwishPaymentResponseDTO>(http.Put(url.Text(), {}));
}

TapiSwishCreateRefundThread::TapiSwishCreateRefundThread(const TpaymentClientSettings& settings,
                                                         TNullable<QString> originalPaymentReference,
                                                         TNullable<QString> message, Money amount,
                                                         TNullable<QString> currency)
    : TapiBaseThread(settings)
    , fOriginalPaymentReference(std::move(originalPaymentReference))
    , fMessage(std::move(message))
    , fAmount(amount)
    , fCurrency(std::move(currency))
{}

IapiSwishRefundResponseDTO TapiSwishCreateRefundThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    // The reference names the payment to refund; like the other texts it is left out when absent,
    // while the amount is sent in every case.
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("swish/createrefund?"));
    url.Add(QStringLiteral("originalPaymentReference"), fOriginalPaymentReference)
        .Add(QStringLiteral("message"), fMessage)
        .Add(QStringLiteral("amount"), fAmount)
        .Add(QStringLiteral("currency"), fCurrency);
    return ReadReply<IapiSwishRefundResponseDTO>(http.Post(url.Text(), {}));
}

TapiSwishGetRefundThread::TapiSwishGetRefundThread(const TpaymentClientSettings& settings,
                                                   TNullable<QString> refundInstructionUUID)
    : TapiBaseThread(settings)
    , fRefundInstructionUUID(std::move(refundInstructionUUID))
{}

IapiSwishRefundResponseDTO TapiSwishGetRefundThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    // Reads a refund by its UUID with a GET. "A1" gives
    // "swish/getrefund?refundInstructionUUID=A1&", with the closing "&" that each parameter
    // leaves.
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("swish/getrefund?"));
    url.Add(QStringLiteral("refundInstructionUUID"), fRefundInstructionUUID);
    return ReadReply<IapiSwishRefundResponseDTO>(http.Get(url.Text()));
}

TapiSwishDetailsPaymentThread::TapiSwishDetailsPaymentThread(const TpaymentClientSettings& settings,
                                                             TNullable<QString> paymentInstructionUUID)
    : TapiBaseThread(settings)
    , fPaymentInstructionUUID(std::move(paymentInstructionUUID))
{}

IapiSwishPaymentResponseDTO TapiSwishDetailsPaymentThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    // The same parameter as for cancelling, but sent with a GET to another path.
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("swish/detailspayment?"));
    url.Add(QStringLiteral("paymentInstructionUUID"), fPaymentInstructionUUID);
    return ReadReply<IapiSwishPaymentResponseDTO>(http.Get(url.Text()));
}

TapiSwishCallbackThread::TapiSwishCallbackThread(const TpaymentClientSettings& settings,
                                                 TNullable<QString> instructionUUID,
                                                 IapiPaymentResponse model)
    : TapiBaseThread(settings)
    , fInstructionUUID(std::move(instructionUUID))
    , fModel(std::move(model))
{}

TNullable<QString> TapiSwishCallbackThread::ExecuteApiCall(TpaymentHttpClient& http)
{
    TpaymentUrl url(fSettings.BaseUrl, QStringLiteral("swish/callback/{instructionUUID}?"));
    // The name differs from the placeholder in its first letter, which works because
    // SetPathParameter ignores case. "A1" gives "swish/callback/A1?". A missing UUID raises before
    // anything is sent, and its text becomes the request's error.
    url.SetPathParameter(QStringLiteral("InstructionUUID"), fInstructionUUID,
                         QStringLiteral("Url parameter 'InstructionUUID' must be set"));
    // The reply is not parsed as a message as in the other operations; its bytes are decoded as
    // UTF-8 and handed on as they are.
    return QString::fromUtf8(http.Post(url.Text(), RequestBody(fModel)));
}

} // namespace paymentservice
