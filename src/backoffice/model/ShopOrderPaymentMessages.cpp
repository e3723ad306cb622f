/*
 * Instantiates the message base for the payment types, the counterpart of the extern template
 * lines in their header.
 */
#include "backoffice/model/ShopOrderPaymentMessageProperties.h"

template class TapiMessage<TapiShopOrderPaymentBankInfoDto>;
template class TapiMessage<TapiShopOrderVippsPaymentDto>;
template class TapiMessage<TapiShopOrderKlarnaPaymentDto>;
template class TapiMessage<TapiShopOrderSwishPaymentDto>;
template class TapiMessage<TapiShopOrderPaymentDto>;
