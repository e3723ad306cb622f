/*
 * Connects the stop rules to real windows: the login runs in a TfrmLogin, and each call to open
 * the stop dialog builds fresh rules and a fresh window on the stack, so nothing found earlier
 * carries over.
 */
#include "payment/StopPayoutWindows.h"

#include "frame/config/IniAccess.h"
#include "frame/login/Login.h"
#include "payment/StoppUtbetalingDlg.h"

std::optional<StopEmployee> StopPayoutWindowSurroundings::Login(int level, const QString& Default_An_Id)
{
    const LoginServices services = login_();
    TfrmLogin window(services, parent_);
    if (!window.Login(level, Default_An_Id))
        return std::nullopt;
    return StopEmployee{window.CurrentAn_Id(), window.CurrentAn_Navn()};
}

void TillPaymentWindows::ExecuteStoppUtbetaling(const QString& Default_An_Id)
{
    // Read at every opening, so a changed setting applies to the next stop; a missing entry gives
    // level 0.
    const int level =
        ini_.ReadInteger(QStringLiteral("Security"), QStringLiteral("CancelReimbursementLevel"), 0);
    StopPayout rules(connection_(), surroundings_, prompter_, level);
    TfrmStoppUtbetalingDlg window(rules, prompter_, locale_, parent_);
    window.Execute(Default_An_Id);
}
