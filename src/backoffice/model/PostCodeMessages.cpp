#include "backoffice/model/PostCodeMessages.h"

template class TapiMessage<TapiPostCodeQueryRequest>;
template class TapiMessage<TapiPostCodeDto>;
template class TapiMessage<TapiPostCodeQueryResponse>;
