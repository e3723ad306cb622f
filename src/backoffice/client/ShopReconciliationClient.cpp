/*
 * Moves shop reconciliation messages into Begin and returns the operation object, with the query,
 * create or accumulate path chosen by the template argument. The three methods are independent of
 * one another and keep nothing between calls.
 */
#include "backoffice/client/ShopReconciliationClient.h"

TapiThreadPtr<TapiShopReconciliationQueryThread>
TapiShopReconciliationClient::BeginQuery(IapiShopReconciliationQueryRequest request) const
{
    return Begin<TapiShopReconciliationQueryThread>(std::move(request));
}

TapiThreadPtr<TapiShopReconciliationCreateThread>
TapiShopReconciliationClient::BeginCreate(IapiShopReconciliationDto request) const
{
    return Begin<TapiShopReconciliationCreateThread>(std::move(request));
}

TapiThreadPtr<TapiShopReconciliationAccumulatePosDataThread>
TapiShopReconciliationClient::BeginAccumulatePosData(IapiAccumulatePosDataRequest request) const
{
    return Begin<TapiShopReconciliationAccumulatePosDataThread>(std::move(request));
}
