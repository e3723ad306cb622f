/*
 * Turns calls on the client into typed operation objects: a method takes a request message, moves
 * it into Begin with the matching operation type as template argument, and returns the
 * TapiThreadPtr it gets back. That template argument fixes the path, verb and message types, so
 * the methods hold no logic of their own. Requests are taken by value, so a caller that passes a
 * named object keeps its own.
 */
#include "backoffice/client/ProductOrderDeliveryClient.h"

TapiThreadPtr<TapiProductOrderDeliverySetDeliveredThread>
TapiProductOrderDeliveryClient::BeginSetDelivered(IapiProductOrderSetDeliveredRequest request) const
{
    return Begin<TapiProductOrderDeliverySetDeliveredThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderDeliveryAddDeliveryThread>
TapiProductOrderDeliveryClient::BeginAddDelivery(IapiAddDeliveryRequest request) const
{
    return Begin<TapiProductOrderDeliveryAddDeliveryThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderDeliveryAddDeliveryFromOMSThread>
TapiProductOrderDeliveryClient::BeginAddDeliveryFromOMS(IapiAddDeliveryRequest request) const
{
    // The request type is the same as in BeginAddDelivery, so this template argument alone directs
    // the call to AddDeliveryFromOMS.
    return Begin<TapiProductOrderDeliveryAddDeliveryFromOMSThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderDeliverySetDeliveryCompletedThread>
TapiProductOrderDeliveryClient::BeginSetDeliveryCompleted(
    IapiProductOrderSetDeliveryCompletedRequest request) const
{
    return Begin<TapiProductOrderDeliverySetDeliveryCompletedThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderDeliverySendMessageThread>
TapiProductOrderDeliveryClient::BeginSendMessage(IapiProductOrderSendMessageRequest request) const
{
    return Begin<TapiProductOrderDeliverySendMessageThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderDeliveryQueryDeliveryCandidatesThread>
TapiProductOrderDeliveryClient::BeginQueryDeliveryCandidates(
    IapiProductOrderDeliveryCandidateRequest request) const
{
    return Begin<TapiProductOrderDeliveryQueryDeliveryCandidatesThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderDeliveryQueryCustomerOrdersThread>
TapiProductOrderDeliveryClient::BeginQueryCustomerOrders(IapiQueryCustomerOrderRequest request) const
{
    return Begin<TapiProductOrderDeliveryQueryCustomerOrdersThread>(std::move(request));
}
