/*
 * Instantiates the shared message base once for the three post code messages.
 */
#include "backoffice/model/PostCodeMessageProperties.h"

template class TapiMessage<TapiPostCodeQueryRequest>;
template class TapiMessage<TapiPostCodeDto>;
template class TapiMessage<TapiPostCodeQueryResponse>;
