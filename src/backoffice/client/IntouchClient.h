/*
 * Declares the client for the Intouch search, a POST that carries its criteria in the body.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/PartnerLookupMessages.h"

// The operations of the back office's Intouch controller.
using TapiIntouchSearchThread =
    TapiOperationThread<"Intouch/Search", TapiVerb::Post, IapiIntouchQueryRequest, IapiIntouchSearchResponse>;

// Adds just the search to what the base class provides.
class TapiIntouchClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiIntouchSearchThread> BeginSearch(IapiIntouchQueryRequest request) const;
};
