/*
 * Generates the code for the payment, parcel and return-fee messages that their header declares
 * extern.
 */
#include "backoffice/model/ProductOrderPaymentMessageProperties.h"

template class TapiMessage<TapiProductOrderPaymentDto>;
template class TapiMessage<TapiShippingPackageDto>;
template class TapiMessage<TapiProductOrderReturnFeeResponseDto>;
