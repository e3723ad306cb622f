#pragma once

#include "payment/SagioCardTender.h"
#include "sales/SagioCardActions.h"
#include "sales/SagioTopUp.h"

#include <functional>

class TfrmSagioKort;

// The main window's purse-card window as one sales window's payment and top-up reach it; readCard is the
// main window's reading of the card into the open sale.
class SagioPaymentWindow final : public ISagioWindow, public ISagioReader, public ISagioReaders
{
public:
    SagioPaymentWindow(TfrmSagioKort& window, std::function<void(QString& CardNumber)> readCard,
                       std::function<void(int milliseconds)> pumpEvents);

    bool Purchase(const QString& card, Money amount) override;
    bool WaitWhileBusy(int milliseconds) override;
    bool Purchase(const QString& card, const QString& text, Money amount) override;
    void ReadCardIntoSale() override;
    std::optional<Money> RefillableAmount() override { return window_.GetRefillableAmount(); }
    std::optional<Money> AmountLimit() override;
    void CloseReader() override;

    bool IsBusy() const override;
    // The window reads the card only when asked, so there is no polling to hold.
    void SuspendPolling() override {}
    void ResumePolling() override {}
    bool SelectSagio(int reader) override;
    void CheckSagioStatus() override { ReadCardIntoSale(); }

private:
    TfrmSagioKort& window_;
    std::function<void(QString&)> readCard_;
    std::function<void(int)> pumpEvents_;
};
