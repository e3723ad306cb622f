/*
 * Maps replenishment calls to their operations: a method moves its request into Begin and returns
 * the operation object for the path bound to the template argument. Nothing in the request is
 * checked or changed on the way, so its content has to be complete before the call.
 */
#include "backoffice/client/ReplenishmentClient.h"

TapiThreadPtr<TapiReplenishmentGetReplenishmentOrdersThread>
TapiReplenishmentClient::BeginGetReplenishmentOrders(IapiGetReplenishmentRequest request) const
{
    return Begin<TapiReplenishmentGetReplenishmentOrdersThread>(std::move(request));
}

TapiThreadPtr<TapiReplenishmentGetOrderDiscrepanciesThread>
TapiReplenishmentClient::BeginGetOrderDiscrepancies(IapiReplenishmentRequest request) const
{
    // Three methods take an IapiReplenishmentRequest: this one, BeginSetAllLinesReceived and
    // BeginGetReplenishmentOrderDetail. The template argument is what separates them, so take care
    // when copying one of these bodies.
    return Begin<TapiReplenishmentGetOrderDiscrepanciesThread>(std::move(request));
}

TapiThreadPtr<TapiReplenishmentUpdateOrderReceivedThread>
TapiReplenishmentClient::BeginUpdateOrderReceived(IapiUpdateOrderReceivedRequest request) const
{
    return Begin<TapiReplenishmentUpdateOrderReceivedThread>(std::move(request));
}

TapiThreadPtr<TapiReplenishmentUpdateOrderReceivedParcelThread>
TapiReplenishmentClient::BeginUpdateOrderReceivedParcel(IapiUpdateOrderReceivedParcelRequest request) const
{
    return Begin<TapiReplenishmentUpdateOrderReceivedParcelThread>(std::move(request));
}

TapiThreadPtr<TapiReplenishmentSetAllLinesReceivedThread>
TapiReplenishmentClient::BeginSetAllLinesReceived(IapiReplenishmentRequest request) const
{
    return Begin<TapiReplenishmentSetAllLinesReceivedThread>(std::move(request));
}

TapiThreadPtr<TapiReplenishmentUpdateReceivedQuantityThread>
TapiReplenishmentClient::BeginUpdateReceivedQuantity(IapiUpdateReceivedQuanityRequest request) const
{
    return Begin<TapiReplenishmentUpdateReceivedQuantityThread>(std::move(request));
}

TapiThreadPtr<TapiReplenishmentGetReplenishmentOrderDetailThread>
TapiReplenishmentClient::BeginGetReplenishmentOrderDetail(IapiReplenishmentRequest request) const
{
    return Begin<TapiReplenishmentGetReplenishmentOrderDetailThread>(std::move(request));
}
