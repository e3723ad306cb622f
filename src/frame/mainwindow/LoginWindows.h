#pragma once

#include "frame/actions/CashWithdrawal.h"
#include "frame/actions/ExtraCardRegistration.h"
#include "frame/login/LoginSession.h"

#include <functional>

class QWidget;

// What a login window of the main window's rules is given, made when a login is asked for (the journal
// and the connection exist only once the database is open).
using LoginServicesSource = std::function<LoginServices()>;

// The login that authorises a cash withdrawal: the login window with the logged-in employee proposed.
class WithdrawalLoginWindow final : public IWithdrawalLogin
{
public:
    WithdrawalLoginWindow(LoginServicesSource services, QWidget* parent)
        : services_(std::move(services))
        , parent_(parent)
    {}
    std::optional<WithdrawalEmployee> Login(int securityLevel) override;

private:
    LoginServicesSource services_;
    QWidget* parent_;
};

// The login that confirms the hand-out of an extra card ("Verifisering av ekstrakort utlevering").
class ConfirmingLoginWindow final : public IConfirmingLogin
{
public:
    ConfirmingLoginWindow(LoginServicesSource services, QWidget* parent)
        : services_(std::move(services))
        , parent_(parent)
    {}
    std::optional<RegistrationEmployee> Login() override;

private:
    LoginServicesSource services_;
    QWidget* parent_;
};
