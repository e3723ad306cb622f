/*
 * Instantiates the message base for customers and their aliases, with both field lists in view.
 */
#include "backoffice/model/CustomerRecordMessageProperties.h"

template class TapiMessage<TapiCustomerAliasDto>;
template class TapiMessage<TapiCustomerDto>;
