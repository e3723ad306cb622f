#include "backoffice/model/ShopOrderLinkMessages.h"

template class TapiMessage<TapiShopOrderSignatureDto>;
template class TapiMessage<TapiShopPaymentSignatureDto>;
template class TapiMessage<TapiShopOrderReturnDto>;
template class TapiMessage<TapiShopOrderReasonDto>;
template class TapiMessage<TapiShopOrderConnectionDto>;
