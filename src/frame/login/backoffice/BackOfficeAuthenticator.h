#pragma once

#include "frame/login/UserAuthenticator.h"

class TapiIdentityClient;

// The back office's Identity/AuthenticateUser through its REST client, waiting behind the wait dialog.
class BackOfficeAuthenticator final : public IUserAuthenticator
{
public:
    explicit BackOfficeAuthenticator(const TapiIdentityClient& identity)
        : identity_(identity)
    {}

    // An empty reply counts as a refusal without a reason.
    AuthenticateUserResult AuthenticateUser(const QString& Username, const QString& Password) override;

private:
    const TapiIdentityClient& identity_;
};
