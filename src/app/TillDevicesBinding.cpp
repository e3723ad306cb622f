#include "app/TillDevicesBinding.h"

#include "devices/Hardware.h"
#include "devices/ReceiptPrinter.h"
#include "devices/terminals/BankterminalFunksjoner.h"
#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/BaxiDotNetBankTerminal.h"
#include "devices/terminals/PaypointBankTerminal.h"
#include "devices/terminals/PointBankTerminal.h"
#include "devices/terminals/SteriaPayBankTerminal.h"
#include "devices/terminals/VerifoneBankTerminal.h"
#include "devices/TillHardware.h"
#include "frame/actionhandlers/TillDevices.h"
#include "frame/data/MainDataModule.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/Main.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/ui/MainWindowLink.h"
#include "frame/ui/OppgiGrunn.h"
#include "frame/ui/ShopReasons.h"
#include "frame/ui/WindowClassValues.h"
#include "payment/CardAmount.h"

namespace {

class MainWindowTillDevices final : public ITillDevices
{
public:
    MainWindowTillDevices(TfrmMain& window, std::unique_ptr<ITillDevices> standIn)
        : window_(window)
        , standIn_(std::move(standIn))
    {}

    void OpenDrawer() override
    {
        TReceiptPrinter* printer = devices() ? devices()->ReceiptPrinter() : nullptr;
        if (!printer) {
            standIn_->OpenDrawer();
            return;
        }
        // The dialogs go in before the opening that may ask for them. Both callbacks capture this
        // object, so they may be called only while it lives.
        printer->SetDrawerOpeningDialogs(
            {[this](int minimumLevel) { return login(minimumLevel); }, [this] { return chooseReason(); }});
        printer->OpenDrawer(true);
    }
    void ExecuteBankterminalFunksjoner() override
    {
        auto* till = dynamic_cast<TillHardware*>(&window_.Hardware());
        if (!devices()) {
            standIn_->ExecuteBankterminalFunksjoner();
            return;
        }
        BankterminalFunksjonerServices services;
        services.devices = devices();
        // till is not checked here: devices() uses the same cast and gives null when it fails, so
        // a non-null result proves it.
        services.device = till->Services();
        services.login = [this](int minimumLevel) { return employeeLogin(minimumLevel); };
        TfrmBankterminalFunksjoner functions(std::move(services), &window_);
        functions.Execute();
    }

    // No family while bank-terminal support is off: the balance then asks no terminal.
    TBankTerminalType BankTerminalType() const override
    {
        if (!devices())
            return standIn_->BankTerminalType();
        return devices()->BankTerminalConfig() ? devices()->BankTerminalType() : bttNone;
    }
    void SendBaxi(int transactionType, Money amount) override
    {
        auto* baxi = dynamic_cast<TBaxiBankTerminal*>(devices() ? devices()->BankTerminal() : nullptr);
        if (!baxi) {
            standIn_->SendBaxi(transactionType, amount);
            return;
        }
        baxi->SendBaxi(transactionType, cardTerminalOre(amount), 0, QString());
    }
    void SendPoint(int command, int value1, int value2, int value3) override
    {
        if (auto* point = dynamic_cast<TPointBankTerminal*>(driver()))
            point->SendPoint(command, value1, value2, value3);
        else
            standIn_->SendPoint(command, value1, value2, value3);
    }
    void SendSteriaPAYAdmin(int code) override
    {
        if (auto* steriaPay = dynamic_cast<TSteriaPAYBankTerminal*>(driver()))
            steriaPay->SendAdmin(code);
        else
            standIn_->SendSteriaPAYAdmin(code);
    }
    void SendPayPointAdmin(int code) override
    {
        if (auto* payPoint = dynamic_cast<TPaypointBankTerminal*>(driver()))
            payPoint->SendPayPointAdmin(code);
        else
            standIn_->SendPayPointAdmin(code);
    }
    void SendBaxiDotNet(int type, Money amount) override { sendDotNet(bttBaxiDotNet, type, amount); }
    void SendBaxiDotNet_1_13(int type, Money amount) override
    {
        sendDotNet(bttBaxiDotNet_1_13, type, amount);
    }
    void VerifoneBalance() override
    {
        if (auto* verifone = dynamic_cast<TVerifoneBankTerminal*>(driver()))
            verifone->Balance();
        else
            standIn_->VerifoneBalance();
    }

private:
    void sendDotNet(TBankTerminalType family, int type, Money amount)
    {
        auto* dotNet =
            dynamic_cast<TBaxiDotNetBankTerminal*>(devices() ? devices()->BankTerminal() : nullptr);
        if (!dotNet || dotNet->family() != family) {
            if (family == bttBaxiDotNet)
                standIn_->SendBaxiDotNet(type, amount);
            else
                standIn_->SendBaxiDotNet_1_13(type, amount);
            return;
        }
        dotNet->SendBaxiDotNet(type, cardTerminalOre(amount), 0, QString());
    }

    IBankTerminalDriver* driver() const { return devices() ? devices()->BankTerminal() : nullptr; }

    THardware* devices() const
    {
        auto* till = dynamic_cast<TillHardware*>(&window_.Hardware());
        return till ? till->Devices() : nullptr;
    }

    std::optional<QString> login(int minimumLevel)
    {
        const std::optional<FunctionsLogin> employee = employeeLogin(minimumLevel);
        if (!employee)
            return std::nullopt;
        return employee->An_Id;
    }

    std::optional<FunctionsLogin> employeeLogin(int minimumLevel)
    {
        TfrmLogin login(window_.LoginWindowServices(), &window_);
        // The current identity's An_Id is passed along with the level. The result is read from the
        // window before it is destroyed on return; a login that does not succeed gives nullopt.
        if (!login.Login(minimumLevel, window_.Identity().CurrentIdentityItem().An_Id()))
            return std::nullopt;
        return FunctionsLogin{login.CurrentAn_Id(), login.CurrentAn_Navn()};
    }

    int chooseReason()
    {
        ShopReasons reasons(window_.DataModule()->adoMain(),
                            WindowClassValues(QStringLiteral("TfrmOppgiGrunn"))
                                .readString(QStringLiteral("ButtonOrderFieldNames")));
        TfrmOppgiGrunn picker(reasons, &window_);
        return picker.Execute(gtOpenDrawer);
    }

    TfrmMain& window_;
    std::unique_ptr<ITillDevices> standIn_;
};

} // namespace

void BindTillDevices(MainWindowParts& parts)
{
    parts.tillDevices = [](std::unique_ptr<ITillDevices> standIn) {
        auto* window = qobject_cast<TfrmMain*>(MainWindowLink::window());
        if (!window)
            return standIn;
        // The explicit conversion gives both returns the same type, which the lambda's deduced
        // return type requires.
        return std::unique_ptr<ITillDevices>(
            std::make_unique<MainWindowTillDevices>(*window, std::move(standIn)));
    };
}
