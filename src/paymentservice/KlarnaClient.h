/*
 * Declares the calls for Klarna orders: each Begin method of the client hands back a thread object
 * that carries one request. The thread keeps its arguments in const fields from construction on,
 * and its ExecuteApiCall override takes the http client it is given and returns a typed reply.
 * Settings such as the wait time reach the thread through its base class. The captures and refunds
 * override that wait; the other operations keep the base's.
 */
#pragma once

#include "paymentservice/KlarnaCheckoutMessages.h"
#include "paymentservice/KlarnaOrderMessages.h"
#include "paymentservice/PaymentClientBase.h"

namespace paymentservice {

// A capture or refund by order lines; the till never builds one.
struct TKlarnaCaptureWithOrderLinesTag;
using IapiKlarnaCaptureWithOrderLinesRequestDTO =
    std::shared_ptr<TapiOpaqueRequest<TKlarnaCaptureWithOrderLinesTag>>;

// The tag is only declared, as nothing here needs its contents. It makes this request a different
// type from the capture request, so passing one where the other belongs does not compile.
struct TKlarnaRefundWithOrderLinesTag;
using IapiKlarnaRefundWithOrderLinesRequestDTO =
    std::shared_ptr<TapiOpaqueRequest<TKlarnaRefundWithOrderLinesTag>>;

// Declared first because the client's methods return pointers to classes that are defined further
// down. A unique_ptr may name an incomplete type, but code that destroys one needs the full class.
class TapiKlarnaCreateOrderThread;
class TapiKlarnaCapturePaymentThread;
class TapiKlarnaCapturePaymentWithOrderLinesThread;
class TapiKlarnaRefundPaymentThread;
class TapiKlarnaRefundPaymentWithOrderLinesThread;
class TapiKlarnaCancelOrderThread;
class TapiKlarnaReleaseRemainingAuthorizationThread;
class TapiKlarnaDetailsPaymentThread;

// The Klarna order-management operations under "klarna/v3/"; amounts in hundredths of the currency unit.
class TapiKlarnaClient : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    std::unique_ptr<TapiKlarnaCreateOrderThread>
    BeginCreateOrder(const IapiKlarnaCreateOrderDTO& request) const;
    // The amount is an int in hundredths, so 12.50 is passed as 1250 and the largest value,
    // 2147483647, stands for 21474836.47. The three text arguments share one type, so the compiler
    // does not notice when two of them are swapped.
    std::unique_ptr<TapiKlarnaCapturePaymentThread>
    BeginCapturePayment(const TNullable<QString>& orderId, int amount,
                        const TNullable<QString>& transactionText,
                        const TNullable<QString>& internalReference) const;
    std::unique_ptr<TapiKlarnaCapturePaymentWithOrderLinesThread>
    BeginCapturePaymentWithOrderLines(const IapiKlarnaCaptureWithOrderLinesRequestDTO& request) const;
    // Takes the same argument types in the same order as BeginCapturePayment, so the arguments do
    // not reveal a call to the wrong one of the two; only the returned thread type differs.
    std::unique_ptr<TapiKlarnaRefundPaymentThread>
    BeginRefundPayment(const TNullable<QString>& orderId, int amount,
                       const TNullable<QString>& transactionText,
                       const TNullable<QString>& internalReference) const;
    std::unique_ptr<TapiKlarnaRefundPaymentWithOrderLinesThread>
    BeginRefundPaymentWithOrderLines(const IapiKlarnaRefundWithOrderLinesRequestDTO& request) const;
    std::unique_ptr<TapiKlarnaCancelOrderThread> BeginCancelOrder(const TNullable<QString>& orderId) const;
    // No amount is passed, so the caller cannot choose how much to release.
    std::unique_ptr<TapiKlarnaReleaseRemainingAuthorizationThread>
    BeginReleaseRemainingAuthorization(const TNullable<QString>& orderId) const;
    std::unique_ptr<TapiKlarnaDetailsPaymentThread>
    BeginDetailsPayment(const TNullable<QString>& orderId) const;
};

class TapiKlarnaCreateOrderThread final : public TapiBaseThread<IapiKlarnaCreateOrderResponseDTO>
{
public:
    TapiKlarnaCreateOrderThread(const TpaymentClientSettings& settings, IapiKlarnaCreateOrderDTO request);

protected:
    IapiKlarnaCreateOrderResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    // The const keeps the thread on this one message object but does not freeze the message, which
    // others may still hold through their own shared_ptr.
    const IapiKlarnaCreateOrderDTO fRequest;
};

class TapiKlarnaCapturePaymentThread final : public TapiBaseThread<IapiKlarnaCaptureResponseDTO>
{
public:
    // The texts are taken by value, so the thread does not depend on the caller's variables
    // staying alive.
    TapiKlarnaCapturePaymentThread(const TpaymentClientSettings& settings, TNullable<QString> orderId,
                                   int amount, TNullable<QString> transactionText,
                                   TNullable<QString> internalReference);

protected:
    IapiKlarnaCaptureResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;
    // Money moves at Klarna: its caller waits longer.
    int waitMs() const override { return fSettings.MoneyWaitMs; }

private:
    const TNullable<QString> fOrderId;
    const int fAmount;
    const TNullable<QString> fTransactionText;
    const TNullable<QString> fInternalReference;
};

class TapiKlarnaCapturePaymentWithOrderLinesThread final : public TapiBaseThread<IapiKlarnaCaptureResponseDTO>
{
public:
    TapiKlarnaCapturePaymentWithOrderLinesThread(const TpaymentClientSettings& settings,
                                                 IapiKlarnaCaptureWithOrderLinesRequestDTO request);

protected:
    IapiKlarnaCaptureResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;
    // Money moves at Klarna: its caller waits longer.
    int waitMs() const override { return fSettings.MoneyWaitMs; }

private:
    const IapiKlarnaCaptureWithOrderLinesRequestDTO fRequest;
};

// The refund reply has the same two fields as the capture reply but is a separate type, so the two
// results cannot be mixed up.
class TapiKlarnaRefundPaymentThread final : public TapiBaseThread<IapiKlarnaRefundResponseDTO>
{
public:
    TapiKlarnaRefundPaymentThread(const TpaymentClientSettings& settings, TNullable<QString> orderId,
                                  int amount, TNullable<QString> transactionText,
                                  TNullable<QString> internalReference);

protected:
    IapiKlarnaRefundResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;
    // Money moves at Klarna: its caller waits longer.
    int waitMs() const override { return fSettings.MoneyWaitMs; }

private:
    const TNullable<QString> fOrderId;
    const int fAmount;
    const TNullable<QString> fTransactionText;
    const TNullable<QString> fInternalReference;
};

class TapiKlarnaRefundPaymentWithOrderLinesThread final : public TapiBaseThread<IapiKlarnaRefundResponseDTO>
{
public:
    TapiKlarnaRefundPaymentWithOrderLinesThread(const TpaymentClientSettings& settings,
                                                IapiKlarnaRefundWithOrderLinesRequestDTO request);

protected:
    IapiKlarnaRefundResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;
    // Money moves at Klarna: its caller waits longer.
    int waitMs() const override { return fSettings.MoneyWaitMs; }

private:
    const IapiKlarnaRefundWithOrderLinesRequestDTO fRequest;
};

class TapiKlarnaCancelOrderThread final : public TapiBaseThread<IapiKlarnaCancelOrderResponseDTO>
{
public:
    TapiKlarnaCancelOrderThread(const TpaymentClientSettings& settings, TNullable<QString> orderId);

protected:
    IapiKlarnaCancelOrderResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    const TNullable<QString> fOrderId;
};

// The reply type is spelled with Autorization and the class with Authorization, so a search for
// one does not find the other.
class TapiKlarnaReleaseRemainingAuthorizationThread final
    : public TapiBaseThread<IapiKlarnaReleaseRemainingAutorizationResponseDTO>
{
public:
    TapiKlarnaReleaseRemainingAuthorizationThread(const TpaymentClientSettings& settings,
                                                  TNullable<QString> orderId);

protected:
    IapiKlarnaReleaseRemainingAutorizationResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    const TNullable<QString> fOrderId;
};

// Its reply carries the whole order in Result, besides the status code and error text that the
// cancel and release replies have.
class TapiKlarnaDetailsPaymentThread final : public TapiBaseThread<IapiKlarnaGetOrderResponseDTO>
{
public:
    TapiKlarnaDetailsPaymentThread(const TpaymentClientSettings& settings, TNullable<QString> orderId);

protected:
    IapiKlarnaGetOrderResponseDTO ExecuteApiCall(TpaymentHttpClient& http) override;

private:
    const TNullable<QString> fOrderId;
};

} // namespace paymentservice
