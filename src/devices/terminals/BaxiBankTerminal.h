#pragma once

#include "devices/terminals/LocalModeTerminal.h"

// The Nets terminal through the BAXI control.
class TBaxiBankTerminal : public LocalModeTerminal
{
    Q_OBJECT
public:
    TBaxiBankTerminal(DeviceServices services, std::unique_ptr<TerminalControl> BaxiCtrl);

    // Waits for the terminal's ready report again; 1 when the control opened.
    int OpenTerminal() override;
    bool Initiated() const { return IsInitiated; }
    // Opens a closed control again first. Raises "Terminalen er ikke klar" before the ready report,
    // "Connection rejected" when the control cannot be opened or refuses the call, "Inntasting av manuelle
    // kortdata avbrutt".
    bool SendBaxi(int transIndex, int Amount, int Cash, const QString& loyalityInfo);

    static QString ErrorText(int code);

protected:
    std::optional<int> callFor(int transIndex, int Amount, int Cash) override;
    bool resultOneOutsideAdministration() override;
    bool otherResult() override;
    QString approvedText() const override { return QStringLiteral("Transaksjon ok."); }
    QString errorText(int code) const override { return ErrorText(code); }

private:
    void awaitReadyReport();
};
