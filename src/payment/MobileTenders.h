#pragma once

#include "payment/MobilePaymentDialog.h"
#include "payment/PaymentTender.h"

#include <functional>
#include <memory>

class Clock;
class IniAccess;
class Ordre;

// What the Vipps and Swish tenders take from the sale, the shop and the screen.
struct MobileTenderParts
{
    Ordre& sale;
    const IniAccess& ini;
    const Clock& clock;
    // A new dialog for one press, over the payment screen.
    std::function<std::unique_ptr<IMobilePaymentDialog>()> dialog;
    std::function<void(bool enabled)> setScreenEnabled;
    QString shopName;
    QString shopCurrency;
    // Between two polls of the service; the dialog stays usable meanwhile.
    std::function<void(int milliseconds)> pause;
};

// Tender 19: a sale captured or a refund made through Vipps, the screen disabled meanwhile.
class VippsTender final : public PaymentTender
{
public:
    explicit VippsTender(MobileTenderParts parts);
    TenderResult pay(TenderPayment& payment) override;

private:
    MobileTenderParts parts_;
};

// Tender 22: the whole sale paid or refunded through Swish, the screen disabled meanwhile.
class SwishTender final : public PaymentTender
{
public:
    explicit SwishTender(MobileTenderParts parts);
    TenderResult pay(TenderPayment& payment) override;

private:
    MobileTenderParts parts_;
};

// Runs the events of the program for the given time, so that a wait between polls keeps "Avbryt" alive.
void PauseWithEvents(int milliseconds);
