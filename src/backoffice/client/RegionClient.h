/*
 * Declares the client for the single Region operation, a post whose query criteria travel in the
 * body, and the alias that its Begin method passes to the base class.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/RegionMessages.h"

// The operations of the back office's Region controller.
using TapiRegionQueryThread =
    TapiOperationThread<"Region/Query", TapiVerb::Post, IapiRegionQueryRequest, IapiRegionQueryResponse>;

class TapiRegionClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiRegionQueryThread> BeginQuery(IapiRegionQueryRequest request) const;
};
