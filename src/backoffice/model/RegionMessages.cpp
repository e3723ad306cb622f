/*
 * Compiles the shared message code once for each region message.
 */
#include "backoffice/model/RegionMessageProperties.h"

template class TapiMessage<TapiRegionQueryRequest>;
template class TapiMessage<TapiRegionDto>;
template class TapiMessage<TapiRegionQueryResponse>;
