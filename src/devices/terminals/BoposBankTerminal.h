#pragma once

#include "devices/terminals/LocalModeTerminal.h"

class THardware;

// A BBS terminal through the BoPos SDI control.
class TBankTerminal : public LocalModeTerminal
{
    Q_OBJECT
public:
    // Raises "Invalid parent, expected THardware" for any other owner.
    TBankTerminal(QObject* Owner, DeviceServices services, std::unique_ptr<TerminalControl> BoPosSDI,
                  const QString& applicationTitle);

    int OpenTerminal() override;
    // Raises "Connection rejected", "Inntasting av manuelle kortdata avbrutt".
    bool SendBopos(int transIndex, int Amount, int Cash, const QString& loyalityInfo);

    static QString ErrorText(int code);

protected:
    std::optional<int> callFor(int transIndex, int Amount, int Cash) override;
    bool resultOneOutsideAdministration() override;
    bool otherResult() override;
    QString approvedText() const override { return QStringLiteral("Transaksjon OK."); }
    QString errorText(int code) const override { return ErrorText(code); }
};
