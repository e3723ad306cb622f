#pragma once

#include "frame/actionhandlers/Unavailable.h"
#include "frame/Functions.h"
#include "frame/Money.h"

// The device manager's cash drawer and bank terminal as the main window's actions use them. The balance
// enquiries are the calls of each terminal family's driver.
class ITillDevices
{
public:
    virtual ~ITillDevices() = default;

    // The drawer of the receipt printer.
    virtual void OpenDrawer() = 0;
    // TfrmBankterminalFunksjoner, modal.
    virtual void ExecuteBankterminalFunksjoner() = 0;

    virtual TBankTerminalType BankTerminalType() const = 0;
    virtual void SendPoint(int command, int value1, int value2, int value3) = 0;
    virtual void SendSteriaPAYAdmin(int administrationCode) = 0;
    virtual void SendPayPointAdmin(int administrationCode) = 0;
    virtual void SendBaxi(int transactionType, Money amount) = 0;
    virtual void SendBaxiDotNet(int transactionType, Money amount) = 0;
    virtual void SendBaxiDotNet_1_13(int transactionType, Money amount) = 0;
    virtual void VerifoneBalance() = 0;
};

// Reports the configured terminal family, so that a balance enquiry tells the user, but drives nothing.
class UnavailableTillDevices final : public ITillDevices, private UnavailableWindows
{
public:
    explicit UnavailableTillDevices(Prompter& prompter, TBankTerminalType configured = bttNone)
        : UnavailableWindows(prompter)
        , configured_(configured)
    {}

    void OpenDrawer() override { tell(); }
    void ExecuteBankterminalFunksjoner() override { tell(); }
    TBankTerminalType BankTerminalType() const override { return configured_; }
    void SendPoint(int, int, int, int) override { tell(); }
    void SendSteriaPAYAdmin(int) override { tell(); }
    void SendPayPointAdmin(int) override { tell(); }
    void SendBaxi(int, Money) override { tell(); }
    void SendBaxiDotNet(int, Money) override { tell(); }
    void SendBaxiDotNet_1_13(int, Money) override { tell(); }
    void VerifoneBalance() override { tell(); }

private:
    TBankTerminalType configured_;
};
