#pragma once

#include "payment/Betaling.h"
#include "sales/PaymentScreenPort.h"

#include <functional>
#include <memory>

// The payment flow's payment screen bound to the payment screen's rules and a window made for each run.
class BetalingScreenPort final : public PaymentScreenPort
{
public:
    using ViewFactory = std::function<std::unique_ptr<IBetalingView>(TfrmBetaling& rules)>;
    BetalingScreenPort(BetalingServices services, PaymentSettings settings, ViewFactory views,
                       QLocale locale = QLocale());

    bool Execute(const PaymentScreenRequest& request) override;
    PaymentScreenTotals Totals() const override;
    void DisplayPayment() override;
    void Release() override;

    // The rules of the screen while it exists.
    TfrmBetaling* screen() const { return screen_.get(); }
    // Told of each new screen before it runs, and of none when it goes.
    std::function<void(TfrmBetaling* screen)> onScreen;
    // Told when a screen has completed the payment, before the sale is saved.
    std::function<void(TfrmBetaling& screen)> onCompleted;
    // Whether the sale lets cash go back to the customer; none: it does.
    std::function<bool()> canReturnCash;

private:
    BetalingServices services_;
    PaymentSettings settings_;
    ViewFactory views_;
    QLocale locale_;
    std::unique_ptr<TfrmBetaling> screen_;
    std::unique_ptr<IBetalingView> view_;
};
