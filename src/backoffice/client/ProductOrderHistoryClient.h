/*
 * Declares the client for the two ProductOrderHistory paths and the aliases that bind each path to
 * its messages. Both operations are posts with the same reply type, so what sets them apart is the
 * path and the request they take.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/ProductOrderHistoryMessages.h"

// The operations of the back office's ProductOrderHistory controller: path, verb, body, result and query
// parameters.
using TapiProductOrderHistoryQueryThread =
    TapiOperationThread<"ProductOrderHistory/Query", TapiVerb::Post, IapiProductOrderHistoryRequest,
                        IapiProductOrderHistoryResponse>;
using TapiProductOrderHistoryCreateThread =
    TapiOperationThread<"ProductOrderHistory/Create", TapiVerb::Post, IapiProductOrderHistoryDto,
                        IapiProductOrderHistoryResponse>;

class TapiProductOrderHistoryClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    // Takes a request message, whereas BeginCreate takes the history DTO itself as its body.
    TapiThreadPtr<TapiProductOrderHistoryQueryThread>
    BeginQuery(IapiProductOrderHistoryRequest request) const;
    TapiThreadPtr<TapiProductOrderHistoryCreateThread> BeginCreate(IapiProductOrderHistoryDto request) const;
};
