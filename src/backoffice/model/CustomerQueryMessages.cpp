/*
 * Instantiates the message base of the customer query types here, where their field lists are
 * visible.
 */
#include "backoffice/model/CustomerQueryMessageProperties.h"

template class TapiMessage<TapiCustomerAliasRequest>;
template class TapiMessage<TapiCustomerQueryRequest>;
template class TapiMessage<TapiCustomerQueryResponse>;
