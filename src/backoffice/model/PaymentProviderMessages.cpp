#include "backoffice/model/PaymentProviderMessages.h"

template class TapiMessage<TapiPaymentProviderQueryRequest>;
template class TapiMessage<TapiPaymentProviderResponse>;
