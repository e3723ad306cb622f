/*
 * Declares the Swish client and one request thread type for each of its operations. A Begin method
 * returns the thread that carries the operation out, and the caller owns it, waits for its result
 * or gives it callbacks, and frees it. Each thread type fixes the reply type through
 * TapiBaseThread and keeps its arguments in const fields, so the request's thread reads them
 * without a lock. Freeing a request waits for its end, so a caller that drops the returned pointer
 * waits right there.
 */
#pragma once

#include "paymentservice/PaymentClientBase.h"
#include "paymentservice/SwishMessages.h"

namespace paymentservice {

// The body of a Swish callback; the till never builds one.
struct TPaymentResponseTag;
using IapiPaymentResponse = std::shared_ptr<TapiOpaqueRequest<TPaymentResponseTag>>;

// Declared ahead because the client's return types name them before their definitions below.
class TapiSwishCreatePaymentThread;
class TapiSwishCancelPaymentThread;
class TapiSwishCreateRefundThread;
class TapiSwishGetRefundThread;
class TapiSwishDetailsPaymentThread;
class TapiSwishCallbackThread;

// The Swish operations under "swish/"; amounts in whole currency units.
class TapiSwishClient : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    // An absent text is left out of the request, while the amount is always sent.
    std::unique_ptr<TapiSwishCreatePaymentThread>
    BeginCreatePayment(const TNullable<QString>& phoneNumber, const TNullable<QString>& localOrderId,
                       Money amount, const TNullable<QString>& message,
                       const TNullable<QString>& currency) const;
    // The reply is a payment, as for BeginCreatePayment, not a type of its own.
    std::unique_ptr<TapiSwishCancelPaymentThread>
    BeginCancelPayment(const TNullable<QString>& paymentInstructionUUID) const;
    // Takes the message before the amount, unlike BeginCreatePayment.
    std::unique_ptr<TapiSwishCreateRefundThread>
    BeginCreateRefund(const TNullable<QString>& originalPaymentReference, const TNullable<QString>& message,
                      Money amount, const TNullable<QString>& currency) const;
    // Takes the UUID of the refund, not the reference of the payment that was refunded.
    std::unique_ptr<TapiSwishGetRefundThread>
    BeginGetRefund(const TNullable<QString>& refundInstructionUUID) const;
    std::unique_ptr<TapiSwishDetailsPaymentThread>
    BeginDetailsPayment(const TNullable<QString>& paymentInstructionUUID) const;
    // The model is shared with the request rather than copied, so it should stay unchanged until
    // the request has completed.
    std::unique_ptr<TapiSwishCallbackThread> BeginCallback(const TNullable<QString>& instructionUUID,
                                                           const IapiPaymentResponse& model) const;
};

// Posts a new payment, with its arguments as address parameters and no body.
class TapiSwishCreatePaymentThread final : public TapiBaseThread<IapiSwishPaymentResponseDTO>
{
public:
    TapiSwishCreatePaymentThread(const TpaymentClientSettings& settings, TNullable<QString> phoneNumber,
                                 TNullable<QString> localOrderId, Money amount, TNullable<QString> message,
                                 TNullable<QString> currency);

protected:
    // Called on the request's thread, so it must use only the fields and the client it is given,
    // not the caller's objects.
    IapiSwishPaymentResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    const TNullable<QString> fPhoneNumber;
    const TNullable<QString> fLocalOrderId;
    const Money fAmount;
    const TNullable<QString> fMessage;
    const TNullable<QString> fCurrency;
};

// Sends the cancellation as a PUT and reads a payment as the reply.
class TapiSwishCancelPaymentThread final : public TapiBaseThread<IapiSwishPaymentResponseDTO>
{
public:
    TapiSwishCancelPaymentThread(const TpaymentClientSettings& settings,
                                 TNullable<QString> paymentInstructionUUID);

protected:
    IapiSwishPaymentResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    const TNullable<QString> fPaymentInstructionUUID;
};

// Posts a refund of an earlier payment; its reply type differs from that of the payment
// operations.
class TapiSwishCreateRefundThread final : public TapiBaseThread<IapiSwishRefundResponseDTO>
{
public:
    TapiSwishCreateRefundThread(const TpaymentClientSettings& settings,
                                TNullable<QString> originalPaymentReference, TNullable<QString> message,
                                Money amount, TNullable<QString> currency);

protected:
    IapiSwishRefundResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    // Identifies the payment to refund.
    const TNullable<QString> fOriginalPaymentReference;
    const TNullable<QString> fMessage;
    const Money fAmount;
    const TNullable<QString> fCurrency;
};

// Fetches a refund with a GET, giving the same reply type as creating one.
class TapiSwishGetRefundThread final : public TapiBaseThread<IapiSwishRefundResponseDTO>
{
public:
    TapiSwishGetRefundThread(const TpaymentClientSettings& settings,
                             TNullable<QString> refundInstructionUUID);

protected:
    IapiSwishRefundResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    const TNullable<QString> fRefundInstructionUUID;
};

// Fetches a payment with a GET, giving the same reply type as creating or cancelling one.
class TapiSwishDetailsPaymentThread final : public TapiBaseThread<IapiSwishPaymentResponseDTO>
{
public:
    TapiSwishDetailsPaymentThread(const TpaymentClientSettings& settings,
                                  TNullable<QString> paymentInstructionUUID);

protected:
    IapiSwishPaymentResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    const TNullable<QString> fPaymentInstructionUUID;
};

// The reply is the body as text.
class TapiSwishCallbackThread final : public TapiBaseThread<TNullable<QString>>
{
public:
    TapiSwishCallbackThread(const TpaymentClientSettings& settings, TNullable<QString> instructionUUID,
                            IapiPaymentResponse model);

protected:
    TNullable<QString> ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    // Goes into the path, not among the parameters, so unlike the other texts it must have a value
    // or the request fails unsent.
    const TNullable<QString> fInstructionUUID;
    // Const holds for the pointer only; the object behind it can still be changed by whoever else
    // shares it.
    const IapiPaymentResponse fModel;
};

} // namespace paymentservice
