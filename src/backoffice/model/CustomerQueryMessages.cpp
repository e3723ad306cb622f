#include "backoffice/model/CustomerQueryMessages.h"

template class TapiMessage<TapiCustomerAliasRequest>;
template class TapiMessage<TapiCustomerQueryRequest>;
template class TapiMessage<TapiCustomerQueryResponse>;
