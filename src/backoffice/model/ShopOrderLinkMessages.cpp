/*
 * Instantiates the message base for the link messages, using the field lists from the included
 * header.
 */
#include "backoffice/model/ShopOrderLinkMessageProperties.h"

template class TapiMessage<TapiShopOrderSignatureDto>;
template class TapiMessage<TapiShopPaymentSignatureDto>;
template class TapiMessage<TapiShopOrderReturnDto>;
template class TapiMessage<TapiShopOrderReasonDto>;
template class TapiMessage<TapiShopOrderConnectionDto>;
