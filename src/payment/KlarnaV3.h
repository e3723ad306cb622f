#pragma once

#include "frame/Money.h"
#include "frame/Nullable.h"
#include "payment/MobilePaymentCalls.h"
#include "paymentservice/KlarnaClient.h"
#include "paymentservice/KlarnaHostedPaymentPageClient.h"

#include <functional>
#include <optional>

class IKlarnaDialog;
class ISmsSender;

// The Klarna tender's adapter. A sale: the customer's phone, a Klarna order from the sale, a hosted payment
// page whose address goes to the phone by SMS, the page's state followed until the customer is through, then
// the capture. A refund: the order id typed, then the refund. A capture or refund not confirmed by its reply
// is judged by the order's captured and refunded amounts: money moved is recorded, money not moved is
// reported with the call's error (a capture's authorisation is then released), and details that cannot be
// had leave the payment's state unknown. A session left behind by a failure is closed.
class TKlarnaV3
{
public:
    // pause runs between polls; the dialog stays usable while it runs.
    TKlarnaV3(const paymentservice::TpaymentClientSettings& settings, IKlarnaDialog& dialog, ISmsSender& sms,
              std::function<void(int milliseconds)> pause);

    // The captured order's Klarna id; empty when the operator cancelled the phone dialog. Anything else
    // raises.
    QString Purchase(const TNullable<QString>& AphoneNumber, const TNullable<QString>& AOrderId,
                     const paymentservice::IapiKlarnaCreateOrderDTO& ARequest,
                     const TNullable<QString>& AtransactionText);
    // True when captured; anything else raises.
    bool Capture(const TNullable<QString>& orderId, Money AAmount,
                 const TNullable<QString>& AtransactionText);
    // The refunded order's id; raises otherwise, also when the operator cancels.
    QString Refund(const TNullable<QString>& orderId, Money AAmount,
                   const TNullable<QString>& AtransactionText);

    QString PhoneNumber() const;

    // What the dialog says of a session in that state; a state past the known ones is still being waited on.
    static QString SessionStatusText(paymentservice::TapiSessionResponseV1DTOStatus status);

private:
    paymentservice::TapiSessionResponseV1DTOStatus awaitSession(const TNullable<QString>& sessionId);
    void disableSession(const TNullable<QString>& sessionId);
    void disableQuietly(const TNullable<QString>& sessionId);
    void cancelOrderQuietly(const TNullable<QString>& orderId);
    struct OrderAmounts
    {
        int captured = 0;
        int refunded = 0;
    };
    // What the order's details say was captured and refunded (nothing of an order the service does not
    // know); none when they cannot be had.
    std::optional<OrderAmounts> orderAmounts(const TNullable<QString>& orderId);

    const paymentservice::TapiKlarnaClient fapiKlarnaClient;
    const paymentservice::TapiKlarnaHostedPaymentPageClient fapiKlarnaHostedPaymentPageClient;
    IKlarnaDialog& dialog_;
    ISmsSender& sms_;
    const std::function<void(int)> pause_;
    const int waitMs_;
    const int moneyWaitMs_;
};
