#include "backoffice/model/SupplierMessages.h"

template class TapiMessage<TapiSupplierQueryRequest>;
template class TapiMessage<TapiSupplierDto>;
template class TapiMessage<TapiSupplierQueryResponse>;
