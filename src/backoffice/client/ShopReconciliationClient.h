/*
 * Declares the client for the ShopReconciliation paths and binds its three operations, all posts,
 * to their messages. Query and accumulate have separate request and reply types, while create uses
 * IapiShopReconciliationDto in both directions.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/ShopReconciliationMessages.h"

// The operations of the back office's ShopReconciliation controller: path, verb, body, result and query
// parameters.
using TapiShopReconciliationQueryThread =
    TapiOperationThread<"ShopReconciliation/Query", TapiVerb::Post, IapiShopReconciliationQueryRequest,
                        IapiShopReconciliationQueryResponse>;
using TapiShopReconciliationCreateThread =
    TapiOperationThread<"ShopReconciliation/Create", TapiVerb::Post, IapiShopReconciliationDto,
                        IapiShopReconciliationDto>;
using TapiShopReconciliationAccumulatePosDataThread =
    TapiOperationThread<"ShopReconciliation/AccumulatePosData", TapiVerb::Post, IapiAccumulatePosDataRequest,
                        IapiAccumulatePosDataResponse>;

class TapiShopReconciliationClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiShopReconciliationQueryThread>
    BeginQuery(IapiShopReconciliationQueryRequest request) const;
    // Takes the DTO by value, so the operation is built from the caller's values as they are at
    // this call; pass it with std::move when it is no longer needed.
    TapiThreadPtr<TapiShopReconciliationCreateThread> BeginCreate(IapiShopReconciliationDto request) const;
    TapiThreadPtr<TapiShopReconciliationAccumulatePosDataThread>
    BeginAccumulatePosData(IapiAccumulatePosDataRequest request) const;
};
