/*
 * Declares the client for the two ProductOrderReason paths, with an alias per operation that fixes
 * path, verb, body and reply. Each operation has a request and a reply type of its own, so the
 * compiler rejects a request of one type passed to the other method unless a conversion exists.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/ProductOrderReasonMessages.h"

// The operations of the back office's ProductOrderReason controller: path, verb, body, result and query
// parameters.
using TapiProductOrderReasonQueryThread =
    TapiOperationThread<"ProductOrderReason/Query", TapiVerb::Post, IapiProductOrderReasonRequest,
                        IapiProductOrderReasonResponse>;
using TapiProductOrderReasonAddProductOrderLineReasonsThread =
    TapiOperationThread<"ProductOrderReason/AddProductOrderLineReasons", TapiVerb::Post,
                        IapiAddProductOrderLineReasonRequest, IapiAddProductOrderLineReasonResponse>;

class TapiProductOrderReasonClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiProductOrderReasonQueryThread> BeginQuery(IapiProductOrderReasonRequest request) const;
    TapiThreadPtr<TapiProductOrderReasonAddProductOrderLineReasonsThread>
    BeginAddProductOrderLineReasons(IapiAddProductOrderLineReasonRequest request) const;
};
