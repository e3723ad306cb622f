/*
 * Instantiates the message base for the shift messages that the header declares extern.
 */
#include "backoffice/model/ShopHoursMessageProperties.h"

template class TapiMessage<TapiShopHoursPerCodeDto>;
template class TapiMessage<TapiShopHoursDto>;
template class TapiMessage<TapiShopHoursQueryRequest>;
template class TapiMessage<TapiShopHoursQueryResponse>;
