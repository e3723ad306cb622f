/*
 * Moves a shipping option request into Begin and returns the operation object typed for that path.
 */
#include "backoffice/client/ShippingOptionsClient.h"

TapiThreadPtr<TapiShippingOptionsGetShippingOptionsThread>
TapiShippingOptionsClient::BeginGetShippingOptions(IapiShippingOptionRequestDto shippingOptionRequest) const
{
    return Begin<TapiShippingOptionsGetShippingOptionsThread>(std::move(shippingOptionRequest));
}
