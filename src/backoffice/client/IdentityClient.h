#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiReply.h"
#include "backoffice/model/IdentityMessages.h"

// POST Identity/AuthenticateUser: an employee's login checked by the back office.
class TapiIdentityAuthenticateUserThread final : public TapiBaseThread<IapiAuthenticateUserResponse>
{
public:
    TapiIdentityAuthenticateUserThread(const TapiClientSettings& settings,
                                       IapiAuthenticateUserRequest request)
        : TapiBaseThread(settings)
        , fRequest(std::move(request))
    {}

protected:
    IapiAuthenticateUserResponse ExecuteApiCall(TapiHttpClient& http) override
    {
        const TapiUrl url(fSettings.BaseUrl, QStringLiteral("Identity/AuthenticateUser"));
        return ReadApiReply<IapiAuthenticateUserResponse>(http.Post(url, ApiRequestBody(fRequest)));
    }

private:
    const IapiAuthenticateUserRequest fRequest;
};

class TapiIdentityClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiIdentityAuthenticateUserThread>
    BeginAuthenticateUser(IapiAuthenticateUserRequest request) const
    {
        return Begin<TapiIdentityAuthenticateUserThread>(std::move(request));
    }
};
