/*
 * Declares the client for the single Supplier operation, a post that carries the query criteria in
 * its body, and the alias that ties the path to its request and reply types.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/SupplierMessages.h"

// The operations of the back office's Supplier controller.
using TapiSupplierQueryThread = TapiOperationThread<"Supplier/Query", TapiVerb::Post,
                                                    IapiSupplierQueryRequest, IapiSupplierQueryResponse>;

class TapiSupplierClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiSupplierQueryThread> BeginQuery(IapiSupplierQueryRequest request) const;
};
