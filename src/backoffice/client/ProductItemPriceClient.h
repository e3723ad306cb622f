#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/CustomerPriceMessages.h"

// The operations of the back office's ProductItemPrice controller: path, verb, body, result and query
// parameters.
using TapiProductItemPriceGetCustomerAgreementPricesThread =
    TapiOperationThread<"ProductItemPrice/GetCustomerAgreementPrices", TapiVerb::Post,
                        IapiProductItemCustomerPriceRequest, IapiProductItemCustomerPriceResponse>;

class TapiProductItemPriceClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiProductItemPriceGetCustomerAgreementPricesThread>
    BeginGetCustomerAgreementPrices(IapiProductItemCustomerPriceRequest request) const;
};
