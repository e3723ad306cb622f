/*
 * Compiles the message code of the supplier family once, answering the header's extern
 * declarations.
 */
#include "backoffice/model/SupplierMessageProperties.h"

template class TapiMessage<TapiSupplierQueryRequest>;
template class TapiMessage<TapiSupplierDto>;
template class TapiMessage<TapiSupplierQueryResponse>;
