/*
 * Instantiates the message base once for each shipping partner message, matching the extern
 * template declarations in the family's header.
 */
#include "backoffice/model/ShippingPartnerMessageProperties.h"

template class TapiMessage<TapiConsignorShippingOption>;
template class TapiMessage<TapiConsignorShippingOptionResponse>;
template class TapiMessage<TapiConfignorPickupPointDto>;
template class TapiMessage<TapiConsignorPickupPointResponse>;
template class TapiMessage<TapiBringPickupPointDto>;
template class TapiMessage<TapiBringPickupPointResponse>;
