/*
 * Starts from a history message, moves it into Begin and returns the operation object for either
 * the query or the create path.
 */
#include "backoffice/client/ProductOrderHistoryClient.h"

TapiThreadPtr<TapiProductOrderHistoryQueryThread>
TapiProductOrderHistoryClient::BeginQuery(IapiProductOrderHistoryRequest request) const
{
    return Begin<TapiProductOrderHistoryQueryThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderHistoryCreateThread>
TapiProductOrderHistoryClient::BeginCreate(IapiProductOrderHistoryDto request) const
{
    return Begin<TapiProductOrderHistoryCreateThread>(std::move(request));
}
