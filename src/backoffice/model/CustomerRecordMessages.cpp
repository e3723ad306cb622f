#include "backoffice/model/CustomerRecordMessages.h"

template class TapiMessage<TapiCustomerAliasDto>;
template class TapiMessage<TapiCustomerDto>;
