/*
 * Implements the offer calls, each moving its by-value request into Begin; the thread type chosen
 * there decides whether the plain query, the external query or the external import is addressed.
 */
#include "backoffice/client/ProductItemOfferClient.h"

TapiThreadPtr<TapiProductItemOfferQueryThread>
TapiProductItemOfferClient::BeginQuery(IapiProductItemOfferQueryRequest request) const
{
    return Begin<TapiProductItemOfferQueryThread>(std::move(request));
}

TapiThreadPtr<TapiProductItemOfferQueryExternalThread>
TapiProductItemOfferClient::BeginQueryExternal(IapiProductItemOfferQueryExternalRequest request) const
{
    return Begin<TapiProductItemOfferQueryExternalThread>(std::move(request));
}

TapiThreadPtr<TapiProductItemOfferImportExternalThread>
TapiProductItemOfferClient::BeginImportExternal(IapiProductItemOfferImportExternalRequest request) const
{
    // Unlike the two queries above, this one addresses the import endpoint.
    return Begin<TapiProductItemOfferImportExternalThread>(std::move(request));
}
