/*
 * Explicitly instantiates the message base for the six offer messages, which the header declares
 * extern so that other source files do not do it themselves.
 */
#include "backoffice/model/ProductItemOfferMessages.h"

template class TapiMessage<TapiProductItemOfferLineDto>;
template class TapiMessage<TapiProductItemOfferInternalCustomerDto>;
template class TapiMessage<TapiProductItemOfferDto>;
template class TapiMessage<TapiProductItemOfferQueryResponse>;
template class TapiMessage<TapiProductItemOfferQueryExternalResponse>;
template class TapiMessage<TapiProductItemOfferImportExternalResponse>;
