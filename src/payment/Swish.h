#pragma once

#include "frame/Money.h"
#include "frame/Nullable.h"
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
// and creates a refund. An error while polling cancels the request and asks once more, so that a payment
// approved meanwhile is recorded; a request whose state cannot be learnt is reported as unknown.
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
    // After an error while polling: the request is cancelled and its state asked once more.
    void settleAfterError(const TNullable<QString>& id, const QString& error);
    [[noreturn]] void raiseUnknownState() const;

    const paymentservice::TapiSwishClient fapiSwishClient;
    const QString fCurrency;
    IMobilePaymentDialog& dialog_;
    const std::function<void(int)> pause_;
    TSwishOperation fSwishOperation = TSwishOperation::swOpUnAssigned;
    Money fAmount;
    TNullable<QString> fOrderId;
    TNullable<QString> fTransactionText;
    QString fReference;
    QString fReceiptText;
    QString fRefundPayerAlias;
};
