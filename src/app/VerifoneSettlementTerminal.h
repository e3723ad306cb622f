#pragma once

#include "settlement/SettlementServices.h"

#include <functional>

class TVerifoneBankTerminal;

// The settlement's end of day on the Verifone terminal: the Z report, then the reconciliation when it is
// to be sent from this till. The driver's receipt text stays as the terminal left it.
class VerifoneSettlementTerminal final : public ISettlementTerminal
{
public:
    using Wait = std::function<void(int milliseconds)>;

    VerifoneSettlementTerminal(TVerifoneBankTerminal& driver, Wait wait);

    TBankTerminalType family() const override { return bttVerifone; }
    // Each command starts with an empty text of its own.
    void ClearPrintText() override {}
    bool Reconcile(bool sendReconciliation) override;
    QString FirstText() const override { return first_; }
    QString FinalText() const override { return final_; }

private:
    TVerifoneBankTerminal& driver_;
    Wait wait_;
    QString first_;
    QString final_;
};
