#pragma once

#include "frame/Money.h"
#include "frame/Nullable.h"
#include "payment/MobilePaymentCalls.h"
#include "paymentservice/VippsClient.h"

#include <functional>
#include <optional>

class IMobilePaymentDialog;

// The Vipps tender's adapter: for a sale it asks for the customer's phone, initiates a payment, polls until
// the customer has approved it and captures it; for a refund it asks for the reference of the sale and
// refunds it. An initiate, capture or refund not confirmed by its reply is judged by the order's details:
// money the service moved is recorded, money it did not move is reported with the call's error, and a
// reservation left behind is cancelled; details that cannot be had leave the payment's state unknown.
class TVippsV2
{
public:
    // pause runs between polls; the dialog stays usable while it runs.
    TVippsV2(const paymentservice::TpaymentClientSettings& settings, IMobilePaymentDialog& dialog,
             std::function<void(int milliseconds)> pause);

    // True when captured, false when the operator cancelled the phone dialog; anything else raises.
    bool Capture(const TNullable<QString>& AphoneNumber, const TNullable<QString>& AOrderId, Money AAmount,
                 const TNullable<QString>& AtransactionText);
    // The same for a refund; the amount's sign is dropped.
    bool Refund(const TNullable<QString>& AphoneNumber, const TNullable<QString>& AOrderId, Money AAmount,
                const TNullable<QString>& AtransactionText);

    QString PhoneNumber() const;
    QString Reference() const { return fReference; }
    QString ReceiptText() const { return fReceiptText; }

private:
    using Details = ServiceAnswer<paymentservice::IapiVippsDetailsResponseDTO>;

    int hundredths() const;
    void awaitReservation();
    // True when captured: by the capture's reply, or, without one, by the details.
    bool capture();
    // A sale call not confirmed: true when the details show the capture (recorded); raises otherwise.
    bool recoverSale(const QString& failure);
    // A refund not confirmed: what the order's refunded amount did since before it.
    void recoverRefund(const QString& orderId, int amount, std::optional<int> refundedBefore,
                       const QString& failure);
    Details details(const TNullable<QString>& orderId);
    // The order's refunded amount; none when the details cannot be had.
    std::optional<int> refundedAmount(const QString& orderId);
    void cancelQuietly();
    [[noreturn]] void raiseUnknownState() const;

    const paymentservice::TapiVippsClient fapiVippsClient;
    IMobilePaymentDialog& dialog_;
    const std::function<void(int)> pause_;
    const int waitMs_;
    Money fAmount;
    TNullable<QString> fOrderId;
    TNullable<QString> fTransactionText;
    QString fReference;
    QString fReceiptText;
};
