/*
 * Declares the client for the ShopHours query and create paths, both posts, and the aliases that
 * bind them to their messages.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/ShopHoursMessages.h"

// The operations of the back office's ShopHours controller.
using TapiShopHoursQueryThread = TapiOperationThread<"ShopHours/Query", TapiVerb::Post,
                                                     IapiShopHoursQueryRequest, IapiShopHoursQueryResponse>;
using TapiShopHoursCreateThread =
    TapiOperationThread<"ShopHours/Create", TapiVerb::Post, IapiShopHoursDto, IapiShopHoursDto>;

class TapiShopHoursClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiShopHoursQueryThread> BeginQuery(IapiShopHoursQueryRequest request) const;
    // The body and the reply are both IapiShopHoursDto, so the reply is a separate object of the
    // request's type.
    TapiThreadPtr<TapiShopHoursCreateThread> BeginCreate(IapiShopHoursDto request) const;
};
