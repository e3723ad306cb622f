/*
 * Sends a user name and password as one request, waits for the reply and copies it into the plain
 * result struct, so callers need none of the client's types.
 */
#include "frame/login/backoffice/BackOfficeAuthenticator.h"

#include "backoffice/client/ApiWrapper.h"
#include "backoffice/client/IdentityClient.h"

std::unique_ptr<IUserAuthenticator> BackOfficeAuthenticator::ForApi(IApiFacade& api)
{
    const auto* wrapper = dynamic_cast<const TapiWrapper*>(&api);
    // The pointer form of the cast gives null for another kind of facade instead of throwing.
    if (!wrapper)
        return nullptr;
    return std::make_unique<BackOfficeAuthenticator>(wrapper->Identity());
}

AuthenticateUserResult BackOfficeAuthenticator::AuthenticateUser(const QString& Username,
                                                                 const QString& Password)
{
    auto request = std::make_shared<TapiAuthenticateUserRequest>();
    request->Username = Username;
    request->Password = Password;
    const IapiAuthenticateUserResponse reply =
        identity_.BeginAuthenticateUser(request)->WaitForResultWithDialog();
    AuthenticateUserResult result;
    if (!reply)
        return result;
    result.Success = reply->Success;
    // Only the employee number is trimmed, as it becomes the lookup key; the token is passed on
    // unchanged.
    result.InternalCustomerEmployeeId = reply->InternalCustomerEmployeeId.GetValueOrDefault().trimmed();
    result.Token = reply->Token.GetValueOrDefault();
    result.ErrorMessage = reply->ErrorMessage.GetValueOrDefault();
    return result;
}
