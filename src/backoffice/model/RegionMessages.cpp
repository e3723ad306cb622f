#include "backoffice/model/RegionMessages.h"

template class TapiMessage<TapiRegionQueryRequest>;
template class TapiMessage<TapiRegionDto>;
template class TapiMessage<TapiRegionQueryResponse>;
