/*
 * Puts together the objects for one card registration and runs its modal window. The login, the
 * store and the registration live on the stack for the length of the call.
 */
#include "frame/mainwindow/ExtraCardRegistrationWindow.h"

#include "frame/actions/EkstrakortInnmelding.h"
#include "frame/ui/VelgAnsatt.h"

ExtraCardRegistrationWindow::ExtraCardRegistrationWindow(const IniAccess& ini, db::Connection& connection,
                                                         Prompter& prompter,
                                                         LoginServicesSource loginServices, QWidget* parent)
    : ini_(ini)
    , connection_(connection)
    , prompter_(prompter)
    , loginServices_(std::move(loginServices))
    , parent_(parent)
{}

bool ExtraCardRegistrationWindow::RegisterExtraCard(const QString& eaoAnId)
{
    // The order matters: the registration is given the login and the store, and the window the
    // registration. Locals are destroyed in reverse, so the window goes first.
    ConfirmingLoginWindow login(loginServices_, parent_);
    ShopExtraCardStore store(connection_, ini_);
    ExtraCardRegistration registration(ini_, login, store, prompter_, eaoAnId);
    // Cancelling the picker gives no employee, which is different from one with an empty id.
    const auto pickEmployee = [this]() -> std::optional<RegistrationEmployee> {
        TfrmVelgAnsatt picker(connection_, parent_, &prompter_);
        picker.SetCanSelectInactive(false);
        if (!picker.Execute())
            return std::nullopt;
        return RegistrationEmployee{picker.SelectedAn_Id().trimmed(), picker.SelectedAn_Navn().trimmed()};
    };
    TfrmEkstrakortInnmelding window(registration, pickEmployee, parent_);
    // exec blocks until the window closes, which keeps the locals above alive while it is in use.
    return window.exec() == QDialog::Accepted;
}
