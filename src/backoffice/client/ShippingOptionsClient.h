#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/ShippingOptionMessages.h"

// The operations of the back office's ShippingOptions controller: path, verb, body, result and query
// parameters.
using TapiShippingOptionsGetShippingOptionsThread =
    TapiOperationThread<"ShippingOptions/GetShippingOptions", TapiVerb::Post, IapiShippingOptionRequestDto,
                        IapiShippingOptionResponseDto>;

class TapiShippingOptionsClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiShippingOptionsGetShippingOptionsThread>
    BeginGetShippingOptions(IapiShippingOptionRequestDto shippingOptionRequest) const;
};
