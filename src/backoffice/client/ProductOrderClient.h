/*
 * Declares the client for product orders: creating, changing, querying, paying, returning and
 * cancelling them, and triggering pickup events. An alias per operation fixes path, verb, body,
 * result and query parameters at compile time, and a method per alias passes the caller's data
 * into it. Calls with a message take it as the body, while calls on a single order take an id that
 * travels as a query parameter. Several queries share one response type, and several commands
 * answer with just a bool. The client itself remembers no order between calls.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/CustomReplenishmentOrderMessages.h"
#include "backoffice/model/ProductOrderCommandMessages.h"
#include "backoffice/model/ProductOrderMessages.h"
#include "backoffice/model/ProductOrderPaymentMessages.h"
#include "backoffice/model/ProductOrderQueryMessages.h"

// The operations of the back office's ProductOrder controller.
using TapiProductOrderSaveDisplayProductOrderThread =
    TapiOperationThread<"ProductOrder/SaveDisplayProductOrder", TapiVerb::Post,
                        IapiDisplayProductOrderRequestDto, IapiDisplayProductOrderResponseDto>;
using TapiProductOrderCreateReturnThread =
    TapiOperationThread<"ProductOrder/CreateReturn", TapiVerb::Post, IapiProductOrderReturnDto,
                        IapiProductOrderDto>;
using TapiProductOrderGetProductOrderReturnFeeThread =
    TapiOperationThread<"ProductOrder/GetProductOrderReturnFee", TapiVerb::Post,
                        IapiProductOrderReturnFeeRequestDto, IapiProductOrderReturnFeeResponseDto>;
using TapiProductOrderQueryThread =
    TapiOperationThread<"ProductOrder/Query", TapiVerb::Post, IapiProductOrderQueryRequest,
                        IapiProductOrderQueryResponse>;
using TapiProductOrderGetRelatedOrdersThread =
    TapiOperationThread<"ProductOrder/GetRelatedOrders", TapiVerb::Post, IapiProductOrderRelationQueryRequest,
                        IapiProductOrderRelationQueryResponse>;
using TapiProductOrderShopInShopUnpaidQueryThread =
    TapiOperationThread<"ProductOrder/ShopInShopUnpaidQuery", TapiVerb::Post,
                        IapiShopInShopUnpaidOrderQueryRequest, IapiProductOrderQueryResponse>;
using TapiProductOrderClickAndCollectOrderQueryThread =
    TapiOperationThread<"ProductOrder/ClickAndCollectOrderQuery", TapiVerb::Post,
                        IapiClickAndCollectOrderQueryRequest, IapiProductOrderQueryResponse>;
using TapiProductOrderPickupInShopOrderQueryThread =
    TapiOperationThread<"ProductOrder/PickupInShopOrderQuery", TapiVerb::Post,
                        IapiCollectInShopOrderQueryRequest, IapiProductOrderQueryResponse>;
using TapiProductOrderCustomerOrderQueryThread =
    TapiOperationThread<"ProductOrder/CustomerOrderQuery", TapiVerb::Post, IapiCustomerOrderQueryRequest,
                        IapiProductOrderQueryResponse>;
using TapiProductOrderInvoiceThread =
    TapiOperationThread<"ProductOrder/Invoice", TapiVerb::Post, TapiEmptyBody, IapiProductOrderQueryResponse,
                        TapiQuery<"orderId", int>>;
using TapiProductOrderClickAndCollectCompleteCancellationQueryThread =
    TapiOperationThread<"ProductOrder/ClickAndCollectCompleteCancellationQuery", TapiVerb::Post,
                        IapiClickAndCollectCompleteCancellationQueryRequest, IapiProductOrderQueryResponse>;
using TapiProductOrderClickAndCollectStatusQueryThread =
    TapiOperationThread<"ProductOrder/ClickAndCollectStatusQuery", TapiVerb::Post,
                        IapiClickAndCollectStatusQueryRequest, IapiClickAndCollectStatusQueryResponse>;
using TapiProductOrderCreateThread =
    TapiOperationThread<"ProductOrder/Create", TapiVerb::Post, IapiProductOrderDto, IapiProductOrderDto>;
using TapiProductOrderCreateFromPOSThread = TapiOperationThread<"ProductOrder/CreateFromPOS", TapiVerb::Post,
                                                                IapiProductOrderDto, IapiProductOrderDto>;
using TapiProductOrderUpdateThread =
    TapiOperationThread<"ProductOrder/Update", TapiVerb::Put, IapiProductOrderDto, IapiProductOrderDto>;
using TapiProductOrderUpdateFromPOSThread = TapiOperationThread<"ProductOrder/UpdateFromPOS", TapiVerb::Put,
                                                                IapiProductOrderDto, IapiProductOrderDto>;
using TapiProductOrderUpdateStatusThread =
    TapiOperationThread<"ProductOrder/UpdateStatus", TapiVerb::Post, IapiProductOrderUpdateStatusRequest,
                        IapiProductOrderUpdateStatusResponse>;
using TapiProductOrderDeleteOrderThread =
    TapiOperationThread<"ProductOrder/DeleteOrder", TapiVerb::Delete, TapiNoBody, bool,
                        TapiQuery<"productOrderId", int>>;
using TapiProductOrderCancelOrderThread =
    TapiOperationThread<"ProductOrder/CancelOrder", TapiVerb::Put, TapiEmptyBody, bool,
                        TapiQuery<"productOrderId", int>, TapiQuery<"comment", TNullable<QString>>,
                        TapiQuery<"historytype", TNullable<QString>>>;
using TapiProductOrderPaymentUpdatedThread =
    TapiOperationThread<"ProductOrder/PaymentUpdated", TapiVerb::Put, TapiEmptyBody,
                        IapiProductOrderQueryResponse, TapiQuery<"productOrderId", int>>;
using TapiProductOrderProcessPaymentThread =
    TapiOperationThread<"ProductOrder/ProcessPayment", TapiVerb::Post, IapiProductOrderProcessPaymentRequest,
                        IapiProductOrderProcessPaymentResponse>;
using TapiProductOrderExportProductOrderPicklistThread =
    TapiOperationThread<"ProductOrder/ExportProductOrderPicklist", TapiVerb::Put, TapiEmptyBody,
                        IapiExportProductOrderPicklistResponse, TapiQuery<"productOrderId", int>>;
using TapiProductOrderClickAndCollectCompleteCancellationThread =
    TapiOperationThread<"ProductOrder/ClickAndCollectCompleteCancellation", TapiVerb::Post,
                        IapiClickAndCollectCompleteCancellationRequest, bool>;
using TapiProductOrderAddPosPaymentThread =
    TapiOperationThread<"ProductOrder/AddPosPayment", TapiVerb::Post, IapiProductOrderPosPaymentRequest,
                        IapiProductOrderPosPaymentResponse>;
using TapiProductOrderCreateCreditReferenceThread =
    TapiOperationThread<"ProductOrder/CreateCreditReference", TapiVerb::Post,
                        IapiProductOrderCreditReferenceDto, IapiProductOrderCreditReferenceDto>;
using TapiProductOrderCreateCustomReplenishmentOrderThread =
    TapiOperationThread<"ProductOrder/CreateCustomReplenishmentOrder", TapiVerb::Post,
                        IapiCreateCustomReplenishmentOrderRequest,
                        IapiCreateCustomReplenishmentOrderResponse>;
using TapiProductOrderTriggerOrderReadyForPickupEventThread =
    TapiOperationThread<"ProductOrder/TriggerOrderReadyForPickupEvent", TapiVerb::Post, TapiEmptyBody, bool,
                        TapiQuery<"productOrderId", int>>;
using TapiProductOrderTriggerOrderPickedUpEventThread =
    TapiOperationThread<"ProductOrder/TriggerOrderPickedUpEvent", TapiVerb::Post, TapiEmptyBody, bool,
                        TapiQuery<"productOrderId", int>>;
using TapiProductOrderTriggerOrderPickupCancelEventThread =
    TapiOperationThread<"ProductOrder/TriggerOrderPickupCancelEvent", TapiVerb::Post, TapiEmptyBody, bool,
                        TapiQuery<"productOrderId", int>>;
using TapiProductOrderFinalizedOrderThread =
    TapiOperationThread<"ProductOrder/FinalizedOrder", TapiVerb::Post, TapiEmptyBody, bool,
                        TapiQuery<"productOrderId", int>>;

// Inherits its constructors and adds no fields, so everything needed to reach the back office is
// held by the base class. The methods are const, as they change nothing in the client.
class TapiProductOrderClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    // Uses its own request and response messages, not the general order message of BeginCreate.
    TapiThreadPtr<TapiProductOrderSaveDisplayProductOrderThread>
    BeginSaveDisplayProductOrder(IapiDisplayProductOrderRequestDto displayProductOrderRequestDto) const;
    // The result is an order message, so the caller can read the outcome as an order and not as
    // the return it sent.
    TapiThreadPtr<TapiProductOrderCreateReturnThread>
    BeginCreateReturn(IapiProductOrderReturnDto productOrderReturnDto) const;
    // A separate POST with its own fee response; a caller that wants to show the fee before
    // creating the return must make this call first.
    TapiThreadPtr<TapiProductOrderGetProductOrderReturnFeeThread>
    BeginGetProductOrderReturnFee(IapiProductOrderReturnFeeRequestDto productOrderReturnFeeRequestDto) const;
    // The general order query; its response type is reused by the more specific queries below.
    TapiThreadPtr<TapiProductOrderQueryThread> BeginQuery(IapiProductOrderQueryRequest request) const;
    // Answers with relation data in its own response type, so it cannot share a handler with
    // BeginQuery.
    TapiThreadPtr<TapiProductOrderGetRelatedOrdersThread>
    BeginGetRelatedOrders(IapiProductOrderRelationQueryRequest request) const;
    // Returns the general query response even though the request type is specific to unpaid
    // shop-in-shop orders.
    TapiThreadPtr<TapiProductOrderShopInShopUnpaidQueryThread>
    BeginShopInShopUnpaidQuery(IapiShopInShopUnpaidOrderQueryRequest request) const;
    // Selects orders by click and collect criteria; use BeginClickAndCollectStatusQuery for the
    // separate status response.
    TapiThreadPtr<TapiProductOrderClickAndCollectOrderQueryThread>
    BeginClickAndCollectOrderQuery(IapiClickAndCollectOrderQueryRequest request) const;
    // Takes IapiCollectInShopOrderQueryRequest; no request type named after pickup is used here.
    TapiThreadPtr<TapiProductOrderPickupInShopOrderQueryThread>
    BeginPickupInShopOrderQuery(IapiCollectInShopOrderQueryRequest request) const;
    // Another specific request that yields the general query response.
    TapiThreadPtr<TapiProductOrderCustomerOrderQueryThread>
    BeginCustomerOrderQuery(IapiCustomerOrderQueryRequest request) const;
    // A POST with an empty body: the id is the whole input and goes out as orderId. The result is
    // the general query response, not a dedicated invoice type.
    TapiThreadPtr<TapiProductOrderInvoiceThread> BeginInvoice(int orderId) const;
    // Reads orders for the complete cancellation of click and collect; the result is the general
    // query response. The cancellation itself is the separate method without Query in its name.
    TapiThreadPtr<TapiProductOrderClickAndCollectCompleteCancellationQueryThread>
    BeginClickAndCollectCompleteCancellationQuery(
        IapiClickAndCollectCompleteCancellationQueryRequest request) const;
    // The only click and collect query here with a response type of its own.
    TapiThreadPtr<TapiProductOrderClickAndCollectStatusQueryThread>
    BeginClickAndCollectStatusQuery(IapiClickAndCollectStatusQueryRequest request) const;
    // Takes the order by value, so a caller that no longer needs its object can move it in and
    // spare a copy. The created order comes back as a new message; the one passed in is not
    // updated.
    TapiThreadPtr<TapiProductOrderCreateThread> BeginCreate(IapiProductOrderDto request) const;
    // Since its signature matches BeginCreate apart from the return type, picking the wrong one of
    // the two passes the compiler when the result is held with auto.
    TapiThreadPtr<TapiProductOrderCreateFromPOSThread> BeginCreateFromPOS(IapiProductOrderDto request) const;
    // A PUT that carries the full order message, with no separate id parameter; the order to
    // change must therefore be identified inside the message.
    TapiThreadPtr<TapiProductOrderUpdateThread> BeginUpdate(IapiProductOrderDto request) const;
    // The POS counterpart of BeginUpdate, with the same message in and out but its own endpoint.
    TapiThreadPtr<TapiProductOrderUpdateFromPOSThread> BeginUpdateFromPOS(IapiProductOrderDto request) const;
    // Returns a status response, not the updated order, so a caller that needs the order must
    // query it separately.
    TapiThreadPtr<TapiProductOrderUpdateStatusThread>
    BeginUpdateStatus(IapiProductOrderUpdateStatusRequest request) const;
    // Sent as DELETE with no body at all, in contrast to the PUT and POST calls by id, which use
    // an empty body. The result is a bool.
    TapiThreadPtr<TapiProductOrderDeleteOrderThread> BeginDeleteOrder(int productOrderId) const;
    // A PUT whose input is entirely in the query parameters. comment and historytype may be null,
    // but productOrderId is a plain int and must be given. For example, order 42 with a comment
    // and no history type passes 42, the text and a null value, in that order.
    TapiThreadPtr<TapiProductOrderCancelOrderThread>
    BeginCancelOrder(int productOrderId, const TNullable<QString>& comment,
                     const TNullable<QString>& historytype) const;
    // Takes just the id, yet returns the general query response, so the reply can be handled like
    // that of an order query.
    TapiThreadPtr<TapiProductOrderPaymentUpdatedThread> BeginPaymentUpdated(int productOrderId) const;
    // Unlike BeginPaymentUpdated, it has typed messages in both directions and is a POST.
    TapiThreadPtr<TapiProductOrderProcessPaymentThread>
    BeginProcessPayment(IapiProductOrderProcessPaymentRequest request) const;
    // Although it is an export, it is a PUT with an empty body, not a GET. The result has its own
    // response type.
    TapiThreadPtr<TapiProductOrderExportProductOrderPicklistThread>
    BeginExportProductOrderPicklist(int productOrderId) const;
    // Answers with a bool, so the affected orders must be read through one of the queries if they
    // are needed.
    TapiThreadPtr<TapiProductOrderClickAndCollectCompleteCancellationThread>
    BeginClickAndCollectCompleteCancellation(IapiClickAndCollectCompleteCancellationRequest request) const;
    // Sends a POS payment message and gets a matching response; it is separate from
    // BeginProcessPayment, and neither calls the other.
    TapiThreadPtr<TapiProductOrderAddPosPaymentThread>
    BeginAddPosPayment(IapiProductOrderPosPaymentRequest request) const;
    // Request and reply share a type, so take the values from the reply: the object passed in is
    // not filled afterwards.
    TapiThreadPtr<TapiProductOrderCreateCreditReferenceThread>
    BeginCreateCreditReference(IapiProductOrderCreditReferenceDto request) const;
    // Uses a replenishment request of its own and not the general order message taken by
    // BeginCreate.
    TapiThreadPtr<TapiProductOrderCreateCustomReplenishmentOrderThread>
    BeginCreateCustomReplenishmentOrder(IapiCreateCustomReplenishmentOrderRequest request) const;
    // First of three pickup events, each a POST with an empty body and a bool result. They take
    // the same int, so the compiler cannot notice a call to the wrong event when the result type
    // is deduced.
    TapiThreadPtr<TapiProductOrderTriggerOrderReadyForPickupEventThread>
    BeginTriggerOrderReadyForPickupEvent(int productOrderId) const;
    // For order 42 the request differs from the ready event only in its path; the id still goes
    // out as productOrderId 42.
    TapiThreadPtr<TapiProductOrderTriggerOrderPickedUpEventThread>
    BeginTriggerOrderPickedUpEvent(int productOrderId) const;
    // Triggers just the event; BeginCancelOrder is a different operation and is not invoked from
    // here.
    TapiThreadPtr<TapiProductOrderTriggerOrderPickupCancelEventThread>
    BeginTriggerOrderPickupCancelEvent(int productOrderId) const;
    // Passes only the id and answers with a bool, so no order data comes back.
    TapiThreadPtr<TapiProductOrderFinalizedOrderThread> BeginFinalizedOrder(int productOrderId) const;
};
