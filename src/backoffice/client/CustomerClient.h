#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiReply.h"

// GET Customer/GetAvailableCredit: how much a customer may still buy on credit, exact to the unit's
// millionths.
class TapiCustomerGetAvailableCreditThread final : public TapiBaseThread<Money>
{
public:
    TapiCustomerGetAvailableCreditThread(const TapiClientSettings& settings, int customerId)
        : TapiBaseThread(settings)
        , fCustomerId(customerId)
    {}

protected:
    Money ExecuteApiCall(TapiHttpClient& http) override
    {
        TapiUrl url(fSettings.BaseUrl, QStringLiteral("Customer/GetAvailableCredit"));
        url.Add(QStringLiteral("customerId"), fCustomerId);
        return ReadApiReply<Money>(http.Get(url));
    }

private:
    const int fCustomerId;
};
