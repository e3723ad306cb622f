/*
 * Defines two POST searches, one for shipping options and one for pickup points, and the client
 * that starts them.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/ShippingPartnerMessages.h"

// The operations of the back office's Consignor controller.
using TapiConsignorFindShippingOptionsThread =
    TapiOperationThread<"Consignor/FindShippingOptions", TapiVerb::Post, IapiConsignorShippingOptionRequest,
                        IapiConsignorShippingOptionResponse>;
using TapiConsignorFindPickupPointsThread =
    TapiOperationThread<"Consignor/FindPickupPoints", TapiVerb::Post, IapiConsignorPickupPointRequest,
                        IapiConsignorPickupPointResponse>;

// Has a pickup point search like the Bring client's, but with message types of its own, so the
// requests of the two are not interchangeable.
class TapiConsignorClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiConsignorFindShippingOptionsThread>
    BeginFindShippingOptions(IapiConsignorShippingOptionRequest request) const;
    TapiThreadPtr<TapiConsignorFindPickupPointsThread>
    BeginFindPickupPoints(IapiConsignorPickupPointRequest request) const;
};
