/*
 * Hands shop hours messages to Begin, which receives the query or create operation as its template
 * argument.
 */
#include "backoffice/client/ShopHoursClient.h"

TapiThreadPtr<TapiShopHoursQueryThread>
TapiShopHoursClient::BeginQuery(IapiShopHoursQueryRequest request) const
{
    return Begin<TapiShopHoursQueryThread>(std::move(request));
}

TapiThreadPtr<TapiShopHoursCreateThread> TapiShopHoursClient::BeginCreate(IapiShopHoursDto request) const
{
    return Begin<TapiShopHoursCreateThread>(std::move(request));
}
