#pragma once

#include "settlement/SettlementServices.h"

#include <functional>

class TPointBankTerminal;

// The settlement's end of day on the Point terminal: the total report, and when it went through, the end
// of day three seconds later. Every till closes its own day, so the reconciliation needs no sending.
class PointSettlementTerminal final : public ISettlementTerminal
{
public:
    using Wait = std::function<void(int milliseconds)>;

    PointSettlementTerminal(TPointBankTerminal& driver, Wait wait);

    TBankTerminalType family() const override { return bttPoint; }
    void ClearPrintText() override;
    bool Reconcile(bool sendReconciliation) override;
    QString FirstText() const override { return QString(); }
    QString FinalText() const override { return final_; }

private:
    TPointBankTerminal& driver_;
    Wait wait_;
    QString final_;
};
