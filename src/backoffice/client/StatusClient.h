#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiReply.h"
#include "backoffice/model/StatusMessages.h"

// GET Status/GetStatus: whether the back office is there for this till.
class TapiStatusGetStatusThread final : public TapiBaseThread<IapiStatusDto>
{
public:
    explicit TapiStatusGetStatusThread(const TapiClientSettings& settings)
        : TapiBaseThread(settings)
    {}

protected:
    IapiStatusDto ExecuteApiCall(TapiHttpClient& http) override
    {
        return ReadApiReply<IapiStatusDto>(
            http.Get(TapiUrl(fSettings.BaseUrl, QStringLiteral("Status/GetStatus"))));
    }
};

class TapiStatusClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiStatusGetStatusThread> BeginGetStatus() const
    {
        return Begin<TapiStatusGetStatusThread>();
    }
};
