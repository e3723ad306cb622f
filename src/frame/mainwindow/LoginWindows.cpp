#include "frame/mainwindow/LoginWindows.h"

#include "frame/login/Login.h"

std::optional<WithdrawalEmployee> WithdrawalLoginWindow::Login(int securityLevel)
{
    const LoginServices services = services_();
    TfrmLogin window(services, parent_);
    if (!window.Login(securityLevel, services.identity.An_Id()))
        return std::nullopt;
    return WithdrawalEmployee{window.CurrentAn_Id(), window.CurrentAn_Navn()};
}

std::optional<RegistrationEmployee> ConfirmingLoginWindow::Login()
{
    TfrmLogin window(services_(), parent_);
    window.setWindowTitle(QStringLiteral("Verifisering av ekstrakort utlevering"));
    window.SetIgnoreExtraCard(true);
    window.SetDisplayEnableKeyboardButton(true);
    window.SetAutoTimeoutResultSeconds(0);
    if (!window.Login(0, QString()))
        return std::nullopt;
    return RegistrationEmployee{window.CurrentAn_Id(), window.CurrentAn_Navn()};
}
