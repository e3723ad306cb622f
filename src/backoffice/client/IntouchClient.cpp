/*
 * Implements the Intouch search by handing its request to Begin.
 */
#include "backoffice/client/IntouchClient.h"

TapiThreadPtr<TapiIntouchSearchThread> TapiIntouchClient::BeginSearch(IapiIntouchQueryRequest request) const
{
    return Begin<TapiIntouchSearchThread>(std::move(request));
}
