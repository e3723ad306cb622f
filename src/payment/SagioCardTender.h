#pragma once

#include "frame/Money.h"
#include "payment/PaymentTender.h"

#include <functional>
#include <QString>

class Ordre;

// The main window's Sagio window (AfrmSagioKort) as the payment sees it.
class ISagioWindow
{
public:
    virtual ~ISagioWindow() = default;
    // Called with the amount to charge (which it may lower) and the card's serial number before the purse
    // is charged; empty when no split handler is registered.
    std::function<void(Money& amount, const QString& serial)> OnSagioCallbackForSplitPayment;
    virtual bool Purchase(const QString& card, Money amount) = 0;
};

// Tender 14: the Sagio purse card. A customer with a credit share pays that share of the amount on credit;
// the purse is charged the rest.
class SagioCardTender final : public PaymentTender
{
public:
    // window: none when there is no Sagio reader.
    SagioCardTender(Ordre& sale, ISagioWindow* window);

    TenderResult pay(TenderPayment& payment) override;
    // The payment screen's tender pages and "Tilbake", off while the purse is charged.
    std::function<void(bool enabled)> SetTenderPagesEnabled;
    // The split handler: a is the amount the window is about to charge.
    void SplitPayment(TenderPayment& payment, Money& a) const;

private:
    Ordre& sale_;
    ISagioWindow* window_;
};
