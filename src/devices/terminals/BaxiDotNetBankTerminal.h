#pragma once

#include "devices/terminals/BaxiNetPort.h"
#include "devices/terminals/LocalModeTerminal.h"

// The Nets terminal through the BAXI .NET library.
class TBaxiDotNetBankTerminal : public LocalModeTerminal
{
    Q_OBJECT
public:
    TBaxiDotNetBankTerminal(DeviceServices services, std::unique_ptr<TerminalControl> line);
    ~TBaxiDotNetBankTerminal() override;

    BaxiNetPort& BaxiCtrl() { return port_; }
    // Clears the ready report; the library's Open result, 1 when opened.
    int OpenTerminal() override;
    bool Initiated() const { return IsInitiated; }
    // The codes of the BAXI driver. Opens a closed library again first. Raises "Terminalen er ikke klar"
    // before the ready report, "Connection rejected", "Function 8 is not implemented in BAXI.NET",
    // "Inntasting av manuelle kortdata avbrutt". A refusal is shown, never raised.
    bool SendBaxiDotNet(int transIndex, int Amount, int Cash, const QString& loyalityInfo);
    // The clerk keys the card while the terminal waits for one; raises "Inntasting av manuelle kortdata
    // avbrutt" when cancelled.
    void ManualCardDataRequest();
    void SendManualCardData();

    bool CustomerSignatureRequired() const { return CustomerSignatureRequired_; }
    bool DisplayCustomerSignatureMessage() const { return fDisplayCustomerSignatureMessage; }
    void SetDisplayCustomerSignatureMessage(bool display) { fDisplayCustomerSignatureMessage = display; }
    static QString CustomerSignatureMessage()
    {
        return QStringLiteral("Husk signatur fra kunde. Legg kvitteringsdel i kassen.");
    }
    // Always empty: the library reports no transaction id.
    QString TranId() const { return QString(); }
    QString Auth() const { return Auth_; }

    static QString ErrorText(int code);

    void controlEvent(const QString& name, const QStringList& args) override;

protected:
    TBaxiDotNetBankTerminal(TBankTerminalType family, BaxiNetPort::Registration registration,
                            DeviceServices services, std::unique_ptr<TerminalControl> line);

    std::optional<int> callFor(int transIndex, int Amount, int Cash) override;
    bool resultOneOutsideAdministration() override;
    bool otherResult() override;
    QString approvedText() const override { return QStringLiteral("Transaksjon OK."); }
    QString errorText(int code) const override { return ErrorText(code); }
    bool controlIsOpen() override { return port_.IsOpen(); }
    void applyManualCardData(const ManualCardEntry&) override {}
    void signatureRequired(const LocalModeReport& report) override;
    QString sessionHookText(const QString& sessionNumber) const override;
    QString backupQuestion() const override
    {
        return QStringLiteral("Ingen kontakt med Nets. Vil du bruke reserveløsning ?");
    }
    void resultTaken(const LocalModeReport& report) override { Auth_ = report.authorisation; }

private:
    void awaitReadyReport();
    void rejected();

    BaxiNetPort port_;
    bool fDisplayCustomerSignatureMessage = true;
    bool CustomerSignatureRequired_ = false;
    QString Auth_;
};

// The same driver on version 1.13 of the library.
class TBaxiDotNetBankTerminal_1_13 : public TBaxiDotNetBankTerminal
{
    Q_OBJECT
public:
    TBaxiDotNetBankTerminal_1_13(DeviceServices services, std::unique_ptr<TerminalControl> line);
};
