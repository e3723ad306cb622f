/*
 * Instantiates the message base for the receipt types, with the bodies of their field lists in
 * view.
 */
#include "backoffice/model/ShopOrderMessageProperties.h"

template class TapiMessage<TapiShopOrderLineReasonDto>;
template class TapiMessage<TapiShopOrderLineTextDto>;
template class TapiMessage<TapiShopOrderLineCouponDto>;
template class TapiMessage<TapiShopOrderLineDto>;
template class TapiMessage<TapiShopOrderDto>;
