/*
 * Binds the pickup point search to its path, verb and message types, so a caller needs only the
 * request message.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/ShippingPartnerMessages.h"

// The operations of the back office's Bring controller.
using TapiBringFindPickupPointsThread =
    TapiOperationThread<"Bring/FindPickupPoints", TapiVerb::Post, IapiBringPickupPointRequest,
                        IapiBringPickupPointResponse>;

// Constructed through the inherited base constructors, as the class has no fields.
class TapiBringClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiBringFindPickupPointsThread>
    BeginFindPickupPoints(IapiBringPickupPointRequest request) const;
};
