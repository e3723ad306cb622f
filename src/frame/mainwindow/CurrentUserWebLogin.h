#pragma once

#include "frame/actions/BrowserEntries.h"

#include <functional>

class IApiFacade;
class TfraCurrentUser;
class TIdentityItem;

// The pages' view of who is logged in: the current-user frame's login action, the logged-in employee's
// back-office token, and the till's internal customer id while the back office answers.
class CurrentUserWebLogin final : public IWebLogin
{
public:
    // api gives the back-office facade as it stands now; none without a back office.
    CurrentUserWebLogin(TfraCurrentUser& frame, TIdentityItem& employee, std::function<IApiFacade*()> api);

    bool LoginActionEnabled() const override;
    void RunLoginAction() override;
    QString Token() override;
    bool LoggedIn() const override;
    std::optional<QString> InternalCustomerId() override;

private:
    TfraCurrentUser& frame_;
    TIdentityItem& employee_;
    std::function<IApiFacade*()> api_;
};
