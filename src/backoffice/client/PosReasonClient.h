/*
 * Declares the client that queries POS reasons through a POST, with its own request and response
 * message types.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/VoucherMessages.h"

// The operations of the back office's PosReason controller.
using TapiPosReasonQueryThread = TapiOperationThread<"PosReason/Query", TapiVerb::Post,
                                                     IapiPosReasonQueryRequest, IapiPosReasonQueryResponse>;

// Adds no fields, so results are not cached here between queries.
class TapiPosReasonClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiPosReasonQueryThread> BeginQuery(IapiPosReasonQueryRequest request) const;
};
