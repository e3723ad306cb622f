/*
 * Generates the code for the six reason messages; the include supplies the field lists, and a new
 * message declared extern in the header needs its line here.
 */
#include "backoffice/model/ProductOrderReasonMessageProperties.h"

template class TapiMessage<TapiProductOrderReasonRequest>;
template class TapiMessage<TapiProductOrderReasonDto>;
template class TapiMessage<TapiProductOrderLineReasonDto>;
template class TapiMessage<TapiProductOrderReasonResponse>;
template class TapiMessage<TapiAddProductOrderLineReasonRequest>;
template class TapiMessage<TapiAddProductOrderLineReasonResponse>;
