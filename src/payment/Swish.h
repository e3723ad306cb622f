#pragma once

#include "frame/Money.h"
#include "frame/Nullable.h"
#include "payment/MobilePaymentCalls.h"
#include "paymentservice/SwishClient.h"

#include <functional>

class IMobilePaymentDialog;

enum class TSwishOperation
{
    swOpUnAssigned,
    swOpCapture,
    swOpRefund
};

// The Swish tender's adapter: for a sale it asks for the customer's phone, creates a payment request and
// polls it until it is paid, refused or cancelled; for a refund it asks for the reference of the payment
// and creates a refund. Creating a payment or a refund cannot be asked about afterwards: an answer that
// refuses the request is reported, any other failure leaves the payment's state unknown. A failure once a
// payment request exists cancels it and asks once more: paid is recorded, a request known closed is
// reported with the error, any other state is unknown.
class TSwish
{
public:
    TSwish(const paymentservice::TpaymentClientSettings& settings, QString currency,
           IMobilePaymentDialog& dialog, std::function<void(int milliseconds)> pause);

    // True when paid, false when the operator cancelled the phone dialog; anything else raises.
    bool Capture(const TNullable<QString>& AphoneNumber, const TNullable<QString>& AOrderId, Money AAmount,
                 const TNullable<QString>& AtransactionText);
    // Refunds the payment whose reference the operator confirms; the amount's sign is dropped. The order
    // number only names the refund in a message.
    bool Refund(const TNullable<QString>& Reference, const QString& OrderId, Money AAmount,
                const TNullable<QString>& AtransactionText);

    // For a refund the payer the service names; otherwise the phone with its country prefix.
    QString PhoneNumber() const;
    QString Reference() const { return fReference; }
    QString ReceiptText() const { return fReceiptText; }
    TSwishOperation SwishOperation() const { return fSwishOperation; }

private:
    enum class Outcome
    {
        Open,
        Paid,
        Cancelled,
        Declined,
        Failed
    };
    void poll(const TNullable<QString>& id);
    Outcome outcomeOf(const paymentservice::IapiPaymentResponseDTO& payment);
    // After an error once the request exists: it is cancelled and its state asked once more; returns when
    // it was paid.
    void settleAfterError(const TNullable<QString>& id, const QString& error);
    // A create call not confirmed: the service's refusal when it is one, else the unknown state.
    template <class Reply>
    [[noreturn]] void raiseCreateFailed(const QString& operation, const ServiceAnswer<Reply>& answer) const;
    [[noreturn]] void raiseUnknownState() const;

    const paymentservice::TapiSwishClient fapiSwishClient;
    const QString fCurrency;
    IMobilePaymentDialog& dialog_;
    const std::function<void(int)> pause_;
    const int waitMs_;
    TSwishOperation fSwishOperation = TSwishOperation::swOpUnAssigned;
    Money fAmount;
    TNullable<QString> fOrderId;
    TNullable<QString> fTransactionText;
    QString fReference;
    QString fReceiptText;
    QString fRefundPayerAlias;
};
