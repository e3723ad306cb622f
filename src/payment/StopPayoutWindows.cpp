#include "payment/StopPayoutWindows.h"

#include "frame/login/Login.h"

std::optional<StopEmployee> StopPayoutWindowSurroundings::Login(int level, const QString& Default_An_Id)
{
    const LoginServices services = login_();
    TfrmLogin window(services, parent_);
    if (!window.Login(level, Default_An_Id))
        return std::nullopt;
    return StopEmployee{window.CurrentAn_Id(), window.CurrentAn_Navn()};
}
