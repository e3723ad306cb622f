/*
 * Instantiates the message base for every settlement message with a field list, the empty
 * accumulate reply included; the request interface, being no TapiMessage, needs no line.
 */
#include "backoffice/model/ShopReconciliationMessageProperties.h"

template class TapiMessage<TapiShopOrderIdDto>;
template class TapiMessage<TapiShopReconciliationPaymentDto>;
template class TapiMessage<TapiShopReconciliationLineDto>;
template class TapiMessage<TapiShopReconciliationSignatureDto>;
template class TapiMessage<TapiShopReconciliationDto>;
template class TapiMessage<TapiShopReconciliationQueryRequest>;
template class TapiMessage<TapiShopReconciliationQueryResponse>;
template class TapiMessage<TapiAccumulatePosDataResponse>;
