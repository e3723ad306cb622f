#pragma once

#include "settlement/SettlementServices.h"

#include <functional>
#include <memory>
#include <QString>

class IBankTerminalDriver;
class LocalModeTerminal;
class SteriaPayTerminal;

// The settlement's end of day on the till's BAXI, BAXI .NET, BoPos, SteriaPAY or PayPoint driver; over()
// makes the Verifone family's too.
class DriverSettlementTerminal final : public ISettlementTerminal
{
public:
    // The pause after each BAXI command, before the next one goes out.
    using Wait = std::function<void(int milliseconds)>;

    // Null for no driver or a driver whose family has no end-of-day commands here. While unattended
    // answers true (the automatic settlement), the driver asks and shows nothing.
    static std::unique_ptr<ISettlementTerminal> over(IBankTerminalDriver* driver, Wait wait,
                                                     std::function<bool()> unattended = {});

    TBankTerminalType family() const override { return family_; }
    void ClearPrintText() override;
    bool Reconcile(bool sendReconciliation) override;
    QString FirstText() const override { return first_; }
    QString FinalText() const override { return final_; }
    void OnSessionNumberAssigned(std::function<void(const QString& NumberAssigned)> handler) override;

private:
    using Send = std::function<bool(int transIndex)>;
    DriverSettlementTerminal(LocalModeTerminal& driver, TBankTerminalType family, Send send, Wait wait);
    DriverSettlementTerminal(SteriaPayTerminal& driver, TBankTerminalType family, Send send, Wait wait);

    QString printText() const;

    // The BAXI families: X report, end of day, then the reconciliation when it is to be sent.
    bool reconcileBaxi(bool sendReconciliation);
    // SteriaPAY and PayPoint: end of day, then the reconciliation when it is to be sent.
    bool reconcileSteriaPay(bool sendReconciliation);
    bool sendAndWait(int transIndex);

    // One of the two.
    LocalModeTerminal* local_ = nullptr;
    SteriaPayTerminal* steriaPay_ = nullptr;
    TBankTerminalType family_;
    Send send_;
    Wait wait_;
    QString first_;
    QString final_;
};
