#include "backoffice/model/ShopOrderQueryMessages.h"

template class TapiMessage<TapiShopOrderQueryRequest>;
template class TapiMessage<TapiShopOrderQueryReturnRequest>;
template class TapiMessage<TapiShopOrderQueryResponse>;
