/*
 * Instantiates the message base for the signature and its query reply.
 */
#include "backoffice/model/ShopSignatureMessageProperties.h"

template class TapiMessage<TapiShopSignatureDto>;
template class TapiMessage<TapiShopSignatureQueryResponse>;
