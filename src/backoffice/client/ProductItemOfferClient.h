/*
 * Declares the calls for product item offers: a plain query, a query of external offers and an
 * import of external offers. All three are POSTs, and each has its own pair of request and
 * response types, so the compiler rejects a request handed to the wrong method.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/ProductItemOfferMessages.h"

// The operations of the back office's ProductItemOffer controller: path, verb, body, result and query
// parameters.
using TapiProductItemOfferQueryThread =
    TapiOperationThread<"ProductItemOffer/Query", TapiVerb::Post, IapiProductItemOfferQueryRequest,
                        IapiProductItemOfferQueryResponse>;
using TapiProductItemOfferQueryExternalThread =
    TapiOperationThread<"ProductItemOffer/QueryExternal", TapiVerb::Post,
                        IapiProductItemOfferQueryExternalRequest, IapiProductItemOfferQueryExternalResponse>;
using TapiProductItemOfferImportExternalThread =
    TapiOperationThread<"ProductItemOffer/ImportExternal", TapiVerb::Post,
                        IapiProductItemOfferImportExternalRequest,
                        IapiProductItemOfferImportExternalResponse>;

class TapiProductItemOfferClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiProductItemOfferQueryThread> BeginQuery(IapiProductItemOfferQueryRequest request) const;
    // Has a path and message types separate from BeginQuery, so neither result can stand in for
    // the other.
    TapiThreadPtr<TapiProductItemOfferQueryExternalThread>
    BeginQueryExternal(IapiProductItemOfferQueryExternalRequest request) const;
    // The client does not link this call to an earlier external query; the request must carry
    // whatever the import needs.
    TapiThreadPtr<TapiProductItemOfferImportExternalThread>
    BeginImportExternal(IapiProductItemOfferImportExternalRequest request) const;
};
