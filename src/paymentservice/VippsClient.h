/*
 * Offers the Vipps operations through a client that returns a separate thread object for a
 * request. The client adds no fields to its base: its Begin methods hand the arguments over, and
 * the request is formed in the returned object's ExecuteApiCall. The type given to TapiBaseThread
 * fixes what that call yields, a message envelope for five of the classes and text for the
 * callback. The unique_ptr makes the caller the owner of the thread object.
 */
#pragma once

#include "paymentservice/PaymentClientBase.h"
#include "paymentservice/VippsMessages.h"

namespace paymentservice {

// The body of a Vipps callback; the till never builds one.
struct TVippsCallbackTag;
using IapiVippsCallback = std::shared_ptr<TapiOpaqueRequest<TVippsCallbackTag>>;

// Declared ahead because the client's return types name these classes before they are defined.
// Destroying a returned unique_ptr needs the full class, which follows further down.
class TapiVippsInitiatePaymentThread;
class TapiVippsCancelPaymentThread;
class TapiVippsCapturePaymentThread;
class TapiVippsRefundPaymentThread;
class TapiVippsDetailsPaymentThread;
class TapiVippsCallbackThread;

// The Vipps operations under "vipps/v2/"; amounts in hundredths of the currency unit.
class TapiVippsClient : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    // An amount of 125.00 is passed as 12500. With a 32-bit int the largest amount is 2147483647,
    // that is 21474836.47.
    std::unique_ptr<TapiVippsInitiatePaymentThread>
    BeginInitiatePayment(const TNullable<QString>& phoneNumber, const TNullable<QString>& orderId, int amount,
                         const TNullable<QString>& transactionText) const;
    std::unique_ptr<TapiVippsCancelPaymentThread>
    BeginCancelPayment(const TNullable<QString>& orderId, const TNullable<QString>& transactionText) const;
    // The text comes before the amount here and in BeginRefundPayment, while BeginInitiatePayment
    // takes the amount first.
    std::unique_ptr<TapiVippsCapturePaymentThread>
    BeginCapturePayment(const TNullable<QString>& orderId, const TNullable<QString>& transactionText,
                        int amount) const;
    std::unique_ptr<TapiVippsRefundPaymentThread>
    BeginRefundPayment(const TNullable<QString>& orderId, const TNullable<QString>& transactionText,
                       int amount) const;
    // Yields the order's amounts, transaction log, shipping and user data in one reply.
    std::unique_ptr<TapiVippsDetailsPaymentThread>
    BeginDetailsPayment(const TNullable<QString>& orderId) const;
    std::unique_ptr<TapiVippsCallbackThread> BeginCallback(const TNullable<QString>& orderId,
                                                           const IapiVippsCallback& model) const;
};

class TapiVippsInitiatePaymentThread final : public TapiBaseThread<IapiVippsInitiatePaymentResponseDTO>
{
public:
    TapiVippsInitiatePaymentThread(const TpaymentClientSettings& settings, TNullable<QString> phoneNumber,
                                   TNullable<QString> orderId, int amount,
                                   TNullable<QString> transactionText);

protected:
    // Protected, so outside code reaches it through the base class and not directly. The override
    // must return exactly the type given to TapiBaseThread.
    IapiVippsInitiatePaymentResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    // The request values are const and set by the constructor, so ExecuteApiCall sees them as they
    // were then, even if the caller has since changed its own variables.
    const TNullable<QString> fPhoneNumber;
    const TNullable<QString> fOrderId;
    const int fAmount;
    const TNullable<QString> fTransactionText;
};

class TapiVippsCancelPaymentThread final : public TapiBaseThread<IapiVippsCancelResponseDTO>
{
public:
    TapiVippsCancelPaymentThread(const TpaymentClientSettings& settings, TNullable<QString> orderId,
                                 TNullable<QString> transactionText);

protected:
    IapiVippsCancelResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    // There is no amount member, in contrast to capture and refund.
    const TNullable<QString> fOrderId;
    const TNullable<QString> fTransactionText;
};

class TapiVippsCapturePaymentThread final : public TapiBaseThread<IapiVippsCaptureResponseDTO>
{
public:
    TapiVippsCapturePaymentThread(const TpaymentClientSettings& settings, TNullable<QString> orderId,
                                  TNullable<QString> transactionText, int amount);

protected:
    IapiVippsCaptureResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    const TNullable<QString> fOrderId;
    const TNullable<QString> fTransactionText;
    // Hundredths, the same unit as the Amount and the summary amounts in the reply, so the values
    // can be compared directly.
    const int fAmount;
};

class TapiVippsRefundPaymentThread final : public TapiBaseThread<IapiVippsRefundResponseDTO>
{
public:
    TapiVippsRefundPaymentThread(const TpaymentClientSettings& settings, TNullable<QString> orderId,
                                 TNullable<QString> transactionText, int amount);

protected:
    IapiVippsRefundResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    const TNullable<QString> fOrderId;
    const TNullable<QString> fTransactionText;
    const int fAmount;
};

class TapiVippsDetailsPaymentThread final : public TapiBaseThread<IapiVippsDetailsResponseDTO>
{
public:
    TapiVippsDetailsPaymentThread(const TpaymentClientSettings& settings, TNullable<QString> orderId);

protected:
    IapiVippsDetailsResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    const TNullable<QString> fOrderId;
};

// The reply is the body as text.
class TapiVippsCallbackThread final : public TapiBaseThread<TNullable<QString>>
{
public:
    TapiVippsCallbackThread(const TpaymentClientSettings& settings, TNullable<QString> orderId,
                            IapiVippsCallback model);

protected:
    TNullable<QString> ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    const TNullable<QString> fOrderId;
    // The const covers the pointer, not the object behind it: a caller that kept the pointer can
    // still change the model until ExecuteApiCall builds the body.
    const IapiVippsCallback fModel;
};

} // namespace paymentservice
