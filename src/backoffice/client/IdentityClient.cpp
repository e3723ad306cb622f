/*
 * Implements user authentication by moving the request into Begin with its thread type.
 */
#include "backoffice/client/IdentityClient.h"

TapiThreadPtr<TapiIdentityAuthenticateUserThread>
TapiIdentityClient::BeginAuthenticateUser(IapiAuthenticateUserRequest request) const
{
    return Begin<TapiIdentityAuthenticateUserThread>(std::move(request));
}
