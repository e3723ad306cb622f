/*
 * Starts the pickup point search, moving the message into the request.
 */
#include "backoffice/client/BringClient.h"

TapiThreadPtr<TapiBringFindPickupPointsThread>
TapiBringClient::BeginFindPickupPoints(IapiBringPickupPointRequest request) const
{
    return Begin<TapiBringFindPickupPointsThread>(std::move(request));
}
