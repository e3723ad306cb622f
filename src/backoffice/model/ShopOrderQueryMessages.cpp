/*
 * Instantiates the message base for the receipt query's requests and reply.
 */
#include "backoffice/model/ShopOrderQueryMessageProperties.h"

template class TapiMessage<TapiShopOrderQueryRequest>;
template class TapiMessage<TapiShopOrderQueryReturnRequest>;
template class TapiMessage<TapiShopOrderQueryResponse>;
