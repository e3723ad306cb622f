/*
 * Answers the web pages' login questions by asking the frame, the employee and the back office
 * anew at each call. Nothing is cached here, so a login, a logout or a changed facade shows at
 * once.
 */
#include "frame/mainwindow/CurrentUserWebLogin.h"

#include "frame/data/ApiFacade.h"
#include "frame/login/CurrentUser.h"
#include "frame/login/Identity.h"

#include <QAction>

CurrentUserWebLogin::CurrentUserWebLogin(TfraCurrentUser& frame, TIdentityItem& employee,
                                         std::function<IApiFacade*()> api)
    : frame_(frame)
    , employee_(employee)
    , api_(std::move(api))
{}

bool CurrentUserWebLogin::LoginActionEnabled() const
{
    return frame_.actiLogin->isEnabled();
}

void CurrentUserWebLogin::RunLoginAction()
{
    frame_.actiLogin->trigger();
}

QString CurrentUserWebLogin::Token()
{
    return employee_.IsLoggedIn() ? employee_.GetToken() : QString();
}

bool CurrentUserWebLogin::LoggedIn() const
{
    return employee_.IsLoggedIn();
}

std::optional<QString> CurrentUserWebLogin::InternalCustomerId()
{
    IApiFacade* api = api_();
    // No facade, an unavailable one and a missing id all give the same empty result, so the caller
    // cannot tell them apart.
    if (!api || !api->Available())
        return std::nullopt;
    const TNullable<int> id = api->PosInternalCustomerId();
    if (!id.HasValue())
        return std::nullopt;
    return QString::number(id.Value());
}
