/*
 * Implements the order calls of the back office as thin forwards to Begin. Methods with a message
 * body take it by value and move it on, while methods that act on one order pass the id as a query
 * parameter. The thread type named in each call fixes path, verb and result, so the return type
 * and the template argument must be changed together. No method keeps anything in the client, and
 * the order in which related calls are made is left to the caller.
 */
#include "backoffice/client/ProductOrderClient.h"

TapiThreadPtr<TapiProductOrderSaveDisplayProductOrderThread>
TapiProductOrderClient::BeginSaveDisplayProductOrder(
    IapiDisplayProductOrderRequestDto displayProductOrderRequestDto) const
{
    // The parameter is the method's own object, so moving from it leaves the caller's lvalue
    // untouched.
    return Begin<TapiProductOrderSaveDisplayProductOrderThread>(std::move(displayProductOrderRequestDto));
}

TapiThreadPtr<TapiProductOrderCreateReturnThread>
TapiProductOrderClient::BeginCreateReturn(IapiProductOrderReturnDto productOrderReturnDto) const
{
    // Takes a return message, but the thread's result type is a full order.
    return Begin<TapiProductOrderCreateReturnThread>(std::move(productOrderReturnDto));
}

TapiThreadPtr<TapiProductOrderGetProductOrderReturnFeeThread>
TapiProductOrderClient::BeginGetProductOrderReturnFee(
    IapiProductOrderReturnFeeRequestDto productOrderReturnFeeRequestDto) const
{
    // Asks for the fee through its own operation; BeginCreateReturn does not call it.
    return Begin<TapiProductOrderGetProductOrderReturnFeeThread>(std::move(productOrderReturnFeeRequestDto));
}

TapiThreadPtr<TapiProductOrderQueryThread>
TapiProductOrderClient::BeginQuery(IapiProductOrderQueryRequest request) const
{
    return Begin<TapiProductOrderQueryThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderGetRelatedOrdersThread>
TapiProductOrderClient::BeginGetRelatedOrders(IapiProductOrderRelationQueryRequest request) const
{
    // Uses the relation query messages, not those of BeginQuery.
    return Begin<TapiProductOrderGetRelatedOrdersThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderShopInShopUnpaidQueryThread>
TapiProductOrderClient::BeginShopInShopUnpaidQuery(IapiShopInShopUnpaidOrderQueryRequest request) const
{
    // From here on several queries differ in request type but share the result type of BeginQuery,
    // so one result handler can serve them.
    return Begin<TapiProductOrderShopInShopUnpaidQueryThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderClickAndCollectOrderQueryThread>
TapiProductOrderClient::BeginClickAndCollectOrderQuery(IapiClickAndCollectOrderQueryRequest request) const
{
    return Begin<TapiProductOrderClickAndCollectOrderQueryThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderPickupInShopOrderQueryThread>
TapiProductOrderClient::BeginPickupInShopOrderQuery(IapiCollectInShopOrderQueryRequest request) const
{
    // The request type says collect where the path says pickup; the two belong together in this
    // operation.
    return Begin<TapiProductOrderPickupInShopOrderQueryThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderCustomerOrderQueryThread>
TapiProductOrderClient::BeginCustomerOrderQuery(IapiCustomerOrderQueryRequest request) const
{
    return Begin<TapiProductOrderCustomerOrderQueryThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderInvoiceThread> TapiProductOrderClient::BeginInvoice(int orderId) const
{
    // The id becomes the orderId query parameter, unlike the productOrderId used by the other
    // calls that take an id. For order 42 the operation gets orderId 42 and an empty body.
    return Begin<TapiProductOrderInvoiceThread>(orderId);
}

TapiThreadPtr<TapiProductOrderClickAndCollectCompleteCancellationQueryThread>
TapiProductOrderClient::BeginClickAndCollectCompleteCancellationQuery(
    IapiClickAndCollectCompleteCancellationQueryRequest request) const
{
    // This is the query with an order list type as result; the similarly named call without the
    // Query suffix returns a bool.
    return Begin<TapiProductOrderClickAndCollectCompleteCancellationQueryThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderClickAndCollectStatusQueryThread>
TapiProductOrderClient::BeginClickAndCollectStatusQuery(IapiClickAndCollectStatusQueryRequest request) const
{
    // Has its own response type, so handlers for the order queries do not fit here.
    return Begin<TapiProductOrderClickAndCollectStatusQueryThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderCreateThread>
TapiProductOrderClient::BeginCreate(IapiProductOrderDto request) const
{
    // Create and CreateFromPOS take and return the same types. Only the thread type tells them
    // apart, and the method's return type makes the compiler catch a wrong one if the pointers do
    // not convert.
    return Begin<TapiProductOrderCreateThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderCreateFromPOSThread>
TapiProductOrderClient::BeginCreateFromPOS(IapiProductOrderDto request) const
{
    return Begin<TapiProductOrderCreateFromPOSThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderUpdateThread>
TapiProductOrderClient::BeginUpdate(IapiProductOrderDto request) const
{
    // Sent with PUT, whereas creating uses POST, although both carry the same order message.
    return Begin<TapiProductOrderUpdateThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderUpdateFromPOSThread>
TapiProductOrderClient::BeginUpdateFromPOS(IapiProductOrderDto request) const
{
    // Same verb and message types as BeginUpdate, but a different path.
    return Begin<TapiProductOrderUpdateFromPOSThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderUpdateStatusThread>
TapiProductOrderClient::BeginUpdateStatus(IapiProductOrderUpdateStatusRequest request) const
{
    // Carries a dedicated status message instead of the whole order that BeginUpdate needs.
    return Begin<TapiProductOrderUpdateStatusThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderDeleteOrderThread>
TapiProductOrderClient::BeginDeleteOrder(int productOrderId) const
{
    // A plain int is copied, so there is nothing to move.
    return Begin<TapiProductOrderDeleteOrderThread>(productOrderId);
}

TapiThreadPtr<TapiProductOrderCancelOrderThread>
TapiProductOrderClient::BeginCancelOrder(int productOrderId, const TNullable<QString>& comment,
                                         const TNullable<QString>& historytype) const
{
    // The arguments must follow the order of the query parameters in the thread type:
    // productOrderId, comment, historytype. The last two share one type, so swapping them would
    // still compile and put each text under the other's name.
    return Begin<TapiProductOrderCancelOrderThread>(productOrderId, comment, historytype);
}

TapiThreadPtr<TapiProductOrderPaymentUpdatedThread>
TapiProductOrderClient::BeginPaymentUpdated(int productOrderId) const
{
    // Only the id is passed; no payment details go along with it.
    return Begin<TapiProductOrderPaymentUpdatedThread>(productOrderId);
}

TapiThreadPtr<TapiProductOrderProcessPaymentThread>
TapiProductOrderClient::BeginProcessPayment(IapiProductOrderProcessPaymentRequest request) const
{
    // Payment data goes in the body here, in contrast to BeginPaymentUpdated.
    return Begin<TapiProductOrderProcessPaymentThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderExportProductOrderPicklistThread>
TapiProductOrderClient::BeginExportProductOrderPicklist(int productOrderId) const
{
    return Begin<TapiProductOrderExportProductOrderPicklistThread>(productOrderId);
}

TapiThreadPtr<TapiProductOrderClickAndCollectCompleteCancellationThread>
TapiProductOrderClient::BeginClickAndCollectCompleteCancellation(
    IapiClickAndCollectCompleteCancellationRequest request) const
{
    // Performs the operation whose path lacks the Query suffix; its request type also differs from
    // that of the query.
    return Begin<TapiProductOrderClickAndCollectCompleteCancellationThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderAddPosPaymentThread>
TapiProductOrderClient::BeginAddPosPayment(IapiProductOrderPosPaymentRequest request) const
{
    return Begin<TapiProductOrderAddPosPaymentThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderCreateCreditReferenceThread>
TapiProductOrderClient::BeginCreateCreditReference(IapiProductOrderCreditReferenceDto request) const
{
    // The same message type goes out and comes back.
    return Begin<TapiProductOrderCreateCreditReferenceThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderCreateCustomReplenishmentOrderThread>
TapiProductOrderClient::BeginCreateCustomReplenishmentOrder(
    IapiCreateCustomReplenishmentOrderRequest request) const
{
    return Begin<TapiProductOrderCreateCustomReplenishmentOrderThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderTriggerOrderReadyForPickupEventThread>
TapiProductOrderClient::BeginTriggerOrderReadyForPickupEvent(int productOrderId) const
{
    // This call and the two event calls below have identical parameters and verbs, so the thread
    // type is the one thing that selects the event.
    return Begin<TapiProductOrderTriggerOrderReadyForPickupEventThread>(productOrderId);
}

TapiThreadPtr<TapiProductOrderTriggerOrderPickedUpEventThread>
TapiProductOrderClient::BeginTriggerOrderPickedUpEvent(int productOrderId) const
{
    return Begin<TapiProductOrderTriggerOrderPickedUpEventThread>(productOrderId);
}

TapiThreadPtr<TapiProductOrderTriggerOrderPickupCancelEventThread>
TapiProductOrderClient::BeginTriggerOrderPickupCancelEvent(int productOrderId) const
{
    return Begin<TapiProductOrderTriggerOrderPickupCancelEventThread>(productOrderId);
}

TapiThreadPtr<TapiProductOrderFinalizedOrderThread>
TapiProductOrderClient::BeginFinalizedOrder(int productOrderId) const
{
    // Has the same shape as the event calls, but addresses FinalizedOrder.
    return Begin<TapiProductOrderFinalizedOrderThread>(productOrderId);
}
