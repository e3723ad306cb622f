/*
 * Declares the client for the ShopOrder paths and the aliases that fix path, verb and messages for
 * its four operations, all of them posts. The two create operations use one DTO type for both body
 * and reply, whereas the two queries take different requests and share a reply type.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/ShopOrderLinkMessages.h"
#include "backoffice/model/ShopOrderMessages.h"
#include "backoffice/model/ShopOrderQueryMessages.h"

// The operations of the back office's ShopOrder controller.
using TapiShopOrderCreateShopOrderConnectionThread =
    TapiOperationThread<"ShopOrder/CreateShopOrderConnection", TapiVerb::Post, IapiShopOrderConnectionDto,
                        IapiShopOrderConnectionDto>;
using TapiShopOrderQueryThread = TapiOperationThread<"ShopOrder/Query", TapiVerb::Post,
                                                     IapiShopOrderQueryRequest, IapiShopOrderQueryResponse>;
using TapiShopOrderQueryReturnsThread =
    TapiOperationThread<"ShopOrder/QueryReturns", TapiVerb::Post, IapiShopOrderQueryReturnRequest,
                        IapiShopOrderQueryResponse>;
using TapiShopOrderCreateThread =
    TapiOperationThread<"ShopOrder/Create", TapiVerb::Post, IapiShopOrderDto, IapiShopOrderDto>;

class TapiShopOrderClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    // Posts a connection DTO, not an order; the order itself goes through BeginCreate.
    TapiThreadPtr<TapiShopOrderCreateShopOrderConnectionThread>
    BeginCreateShopOrderConnection(IapiShopOrderConnectionDto shopOrderConnectionDto) const;
    TapiThreadPtr<TapiShopOrderQueryThread> BeginQuery(IapiShopOrderQueryRequest request) const;
    // Since the reply type is shared with BeginQuery, code that handles an
    // IapiShopOrderQueryResponse can serve both queries.
    TapiThreadPtr<TapiShopOrderQueryReturnsThread>
    BeginQueryReturns(IapiShopOrderQueryReturnRequest request) const;
    TapiThreadPtr<TapiShopOrderCreateThread> BeginCreate(IapiShopOrderDto request) const;
};
