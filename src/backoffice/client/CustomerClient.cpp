/*
 * Starts the Customer requests. Three move a message into the request, while the credit lookup
 * passes a plain customer id. Each returns the request without waiting, unlike
 * TapiWrapper::GetAvailableCredit, which starts the same credit request and blocks for the amount.
 */
#include "backoffice/client/CustomerClient.h"

TapiThreadPtr<TapiCustomerQueryThread> TapiCustomerClient::BeginQuery(IapiCustomerQueryRequest request) const
{
    return Begin<TapiCustomerQueryThread>(std::move(request));
}

TapiThreadPtr<TapiCustomerGetAvailableCreditThread>
TapiCustomerClient::BeginGetAvailableCredit(int customerId) const
{
    return Begin<TapiCustomerGetAvailableCreditThread>(customerId);
}

TapiThreadPtr<TapiCustomerCreateFromPosThread>
TapiCustomerClient::BeginCreateFromPos(IapiCustomerDto request) const
{
    return Begin<TapiCustomerCreateFromPosThread>(std::move(request));
}

TapiThreadPtr<TapiCustomerUpdateThread> TapiCustomerClient::BeginUpdate(IapiCustomerDto request) const
{
    return Begin<TapiCustomerUpdateThread>(std::move(request));
}
