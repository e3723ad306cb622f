#pragma once

#include "frame/Money.h"
#include "frame/Nullable.h"
#include "paymentservice/VippsClient.h"

#include <functional>

class IMobilePaymentDialog;

// The Vipps tender's adapter: for a sale it asks for the customer's phone, initiates a payment, polls until
// the customer has approved it and captures it; for a refund it asks for the reference of the sale and
// refunds it. A call that may have moved money and gave no readable answer is followed by a details query,
// so that what the service did is recorded, and a reservation it leaves behind is cancelled.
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
    int hundredths() const;
    void awaitReservation();
    void capture();
    // A lost initiate or capture: what the details say the service did.
    void recoverSale(const QString& failure);
    bool recoverRefund(const QString& orderId, int amount, const QString& failure);
    paymentservice::IapiVippsDetailsResponseDTO details(const TNullable<QString>& orderId);
    void cancelQuietly();
    [[noreturn]] void raiseUnknownState() const;

    const paymentservice::TapiVippsClient fapiVippsClient;
    IMobilePaymentDialog& dialog_;
    const std::function<void(int)> pause_;
    Money fAmount;
    TNullable<QString> fOrderId;
    TNullable<QString> fTransactionText;
    QString fReference;
    QString fReceiptText;
};
