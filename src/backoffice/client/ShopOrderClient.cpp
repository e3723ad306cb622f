/*
 * Connects the shop order methods to their operations: the message given by the caller is moved
 * into Begin, and the template argument determines the path it is posted to and the reply type.
 */
#include "backoffice/client/ShopOrderClient.h"

TapiThreadPtr<TapiShopOrderCreateShopOrderConnectionThread>
TapiShopOrderClient::BeginCreateShopOrderConnection(IapiShopOrderConnectionDto shopOrderConnectionDto) const
{
    return Begin<TapiShopOrderCreateShopOrderConnectionThread>(std::move(shopOrderConnectionDto));
}

TapiThreadPtr<TapiShopOrderQueryThread>
TapiShopOrderClient::BeginQuery(IapiShopOrderQueryRequest request) const
{
    return Begin<TapiShopOrderQueryThread>(std::move(request));
}

TapiThreadPtr<TapiShopOrderQueryReturnsThread>
TapiShopOrderClient::BeginQueryReturns(IapiShopOrderQueryReturnRequest request) const
{
    // Needs its own request type, although the reply type is the one BeginQuery uses.
    return Begin<TapiShopOrderQueryReturnsThread>(std::move(request));
}

TapiThreadPtr<TapiShopOrderCreateThread> TapiShopOrderClient::BeginCreate(IapiShopOrderDto request) const
{
    return Begin<TapiShopOrderCreateThread>(std::move(request));
}
