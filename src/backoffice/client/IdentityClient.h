/*
 * Declares the client for authenticating a user, a single POST whose request travels as the body,
 * not as query parameters.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/IdentityMessages.h"

// The operations of the back office's Identity controller.
using TapiIdentityAuthenticateUserThread =
    TapiOperationThread<"Identity/AuthenticateUser", TapiVerb::Post, IapiAuthenticateUserRequest,
                        IapiAuthenticateUserResponse>;

// Built through the base class constructors and adds no fields.
class TapiIdentityClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiIdentityAuthenticateUserThread>
    BeginAuthenticateUser(IapiAuthenticateUserRequest request) const;
};
