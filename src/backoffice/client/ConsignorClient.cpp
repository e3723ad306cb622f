/*
 * Starts the searches for shipping options and pickup points; the two differ in the thread type
 * given to Begin, which selects path and reply.
 */
#include "backoffice/client/ConsignorClient.h"

TapiThreadPtr<TapiConsignorFindShippingOptionsThread>
TapiConsignorClient::BeginFindShippingOptions(IapiConsignorShippingOptionRequest request) const
{
    return Begin<TapiConsignorFindShippingOptionsThread>(std::move(request));
}

TapiThreadPtr<TapiConsignorFindPickupPointsThread>
TapiConsignorClient::BeginFindPickupPoints(IapiConsignorPickupPointRequest request) const
{
    return Begin<TapiConsignorFindPickupPointsThread>(std::move(request));
}
