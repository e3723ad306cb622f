/*
 * Moves a region query into Begin and returns the typed operation.
 */
#include "backoffice/client/RegionClient.h"

TapiThreadPtr<TapiRegionQueryThread> TapiRegionClient::BeginQuery(IapiRegionQueryRequest request) const
{
    return Begin<TapiRegionQueryThread>(std::move(request));
}
