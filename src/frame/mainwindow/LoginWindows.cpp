/*
 * Runs a login window for two callers and hands back the employee's id and name, or nothing when
 * the login does not succeed. Both ask for their services at the moment of the call, and the
 * window lives only as long as that call.
 */
#include "frame/mainwindow/LoginWindows.h"

#include "frame/login/Login.h"
#include "frame/login/SerialScanner.h"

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
    const LoginServices services = services_();
    // The confirming employee may show a card even while the sale has the scanner switched off.
    struct ScannerOnMeanwhile
    {
        // wasEnabled is read when this object is made, before the scanner is switched on below;
        // the destructor puts that state back on every way out, an exception included. The window
        // is declared later and so is gone by then.
        ISerialScanner* scanner;
        bool wasEnabled = scanner && scanner->Enabled();
        ~ScannerOnMeanwhile()
        {
            if (scanner)
                scanner->SetEnabled(wasEnabled);
        }
    } scannerOn{services.scanner};
    if (services.scanner)
        services.scanner->SetEnabled(true);
    TfrmLogin window(services, parent_);
    window.setWindowTitle(QStringLiteral("Verifisering av ekstrakort utlevering"));
    window.SetIgnoreExtraCard(true);
    window.SetDisplayEnableKeyboardButton(true);
    window.SetAutoTimeoutResultSeconds(0);
    if (!window.Login(0, QString()))
        return std::nullopt;
    return RegistrationEmployee{window.CurrentAn_Id(), window.CurrentAn_Navn()};
}
