#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiReply.h"
#include "backoffice/model/PaymentProviderMessages.h"

// POST PaymentProvider/GetCredentials: the credentials the back office keeps for one payment provider.
class TapiPaymentProviderGetCredentialsThread final : public TapiBaseThread<IapiPaymentProviderResponse>
{
public:
    TapiPaymentProviderGetCredentialsThread(const TapiClientSettings& settings,
                                            IapiPaymentProviderQueryRequest request)
        : TapiBaseThread(settings)
        , fRequest(std::move(request))
    {}

protected:
    IapiPaymentProviderResponse ExecuteApiCall(TapiHttpClient& http) override
    {
        const TapiUrl url(fSettings.BaseUrl, QStringLiteral("PaymentProvider/GetCredentials"));
        return ReadApiReply<IapiPaymentProviderResponse>(http.Post(url, ApiRequestBody(fRequest)));
    }

private:
    const IapiPaymentProviderQueryRequest fRequest;
};

class TapiPaymentProviderClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiPaymentProviderGetCredentialsThread>
    BeginGetCredentials(IapiPaymentProviderQueryRequest request) const
    {
        return Begin<TapiPaymentProviderGetCredentialsThread>(std::move(request));
    }
};
