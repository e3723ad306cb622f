/*
 * Instantiates the shared message base once for both payment provider messages.
 */
#include "backoffice/model/PaymentProviderMessageProperties.h"

template class TapiMessage<TapiPaymentProviderQueryRequest>;
template class TapiMessage<TapiPaymentProviderResponse>;
