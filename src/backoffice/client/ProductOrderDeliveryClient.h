/*
 * Declares a client for the paths under ProductOrderDelivery, together with an alias for the type
 * of each operation. An alias binds a path to its verb, request body and reply type at compile
 * time, so the Begin method in the source file needs only the alias and a request. All seven
 * operations are posts, the two queries included, and carry their input in the body. A new
 * operation takes an alias here, a Begin declaration in the class and a definition that passes the
 * alias to Begin.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/ProductOrderDeliveryMessages.h"
#include "backoffice/model/ProductOrderHistoryMessages.h"

// The operations of the back office's ProductOrderDelivery controller: path, verb, body, result and query
// parameters.
using TapiProductOrderDeliverySetDeliveredThread =
    TapiOperationThread<"ProductOrderDelivery/SetDelivered", TapiVerb::Post,
                        IapiProductOrderSetDeliveredRequest, IapiProductOrderSetDeliveredResponse>;
using TapiProductOrderDeliveryAddDeliveryThread =
    TapiOperationThread<"ProductOrderDelivery/AddDelivery", TapiVerb::Post, IapiAddDeliveryRequest,
                        IapiAddDeliveryResponse>;
using TapiProductOrderDeliveryAddDeliveryFromOMSThread =
    TapiOperationThread<"ProductOrderDelivery/AddDeliveryFromOMS", TapiVerb::Post, IapiAddDeliveryRequest,
                        IapiAddDeliveryResponse>;
using TapiProductOrderDeliverySetDeliveryCompletedThread =
    TapiOperationThread<"ProductOrderDelivery/SetDeliveryCompleted", TapiVerb::Post,
                        IapiProductOrderSetDeliveryCompletedRequest,
                        IapiProductOrderSetDeliveryCompletedResponse>;
using TapiProductOrderDeliverySendMessageThread =
    TapiOperationThread<"ProductOrderDelivery/SendMessage", TapiVerb::Post,
                        IapiProductOrderSendMessageRequest, IapiProductOrderSendMessageResponse>;
using TapiProductOrderDeliveryQueryDeliveryCandidatesThread =
    TapiOperationThread<"ProductOrderDelivery/QueryDeliveryCandidates", TapiVerb::Post,
                        IapiProductOrderDeliveryCandidateRequest, IapiProductOrderDeliveryCandidateResponse>;
using TapiProductOrderDeliveryQueryCustomerOrdersThread =
    TapiOperationThread<"ProductOrderDelivery/QueryCustomerOrders", TapiVerb::Post,
                        IapiQueryCustomerOrderRequest, IapiQueryCustomerOrderResponse>;

// Adds no data members: its state is that of TapiBaseClient, whose constructors it takes over, so
// a client is created with the same arguments as the base class.
class TapiProductOrderDeliveryClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    // The pointer's type names the operation, and through its alias the reply type that belongs to
    // this request.
    TapiThreadPtr<TapiProductOrderDeliverySetDeliveredThread>
    BeginSetDelivered(IapiProductOrderSetDeliveredRequest request) const;
    TapiThreadPtr<TapiProductOrderDeliveryAddDeliveryThread>
    BeginAddDelivery(IapiAddDeliveryRequest request) const;
    // Shares both request and reply type with BeginAddDelivery and differs only in the path, so
    // the compiler accepts the same request for either one; the caller has to choose the right
    // method.
    TapiThreadPtr<TapiProductOrderDeliveryAddDeliveryFromOMSThread>
    BeginAddDeliveryFromOMS(IapiAddDeliveryRequest request) const;
    TapiThreadPtr<TapiProductOrderDeliverySetDeliveryCompletedThread>
    BeginSetDeliveryCompleted(IapiProductOrderSetDeliveryCompletedRequest request) const;
    TapiThreadPtr<TapiProductOrderDeliverySendMessageThread>
    BeginSendMessage(IapiProductOrderSendMessageRequest request) const;
    TapiThreadPtr<TapiProductOrderDeliveryQueryDeliveryCandidatesThread>
    BeginQueryDeliveryCandidates(IapiProductOrderDeliveryCandidateRequest request) const;
    TapiThreadPtr<TapiProductOrderDeliveryQueryCustomerOrdersThread>
    BeginQueryCustomerOrders(IapiQueryCustomerOrderRequest request) const;
};
