#pragma once

#include "frame/login/UserAuthenticator.h"

#include <memory>

class IApiFacade;
class TapiIdentityClient;

// The back office's Identity/AuthenticateUser through its REST client, waiting behind the wait dialog.
class BackOfficeAuthenticator final : public IUserAuthenticator
{
public:
    explicit BackOfficeAuthenticator(const TapiIdentityClient& identity)
        : identity_(identity)
    {}

    // Over the identity client of the REST client's facade; none for a facade of another kind. The
    // authenticator must not outlive the facade.
    static std::unique_ptr<IUserAuthenticator> ForApi(IApiFacade& api);

    // An empty reply counts as a refusal without a reason.
    AuthenticateUserResult AuthenticateUser(const QString& Username, const QString& Password) override;

private:
    const TapiIdentityClient& identity_;
};
