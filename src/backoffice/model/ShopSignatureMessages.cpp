#include "backoffice/model/ShopSignatureMessages.h"

template class TapiMessage<TapiShopSignatureDto>;
template class TapiMessage<TapiShopSignatureQueryResponse>;
