/*
 * Declares the client for the Replenishment paths and binds each path to its verb and messages
 * through an alias. All seven operations are posts. The four that update received goods share one
 * success reply type, while the three that fetch data have a reply type each. The source file
 * passes the aliases to Begin, so a changed path or message type is edited here, and a changed
 * request type in the method signatures as well.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/ReplenishmentMessages.h"

// The operations of the back office's Replenishment controller: path, verb, body, result and query
// parameters.
using TapiReplenishmentGetReplenishmentOrdersThread =
    TapiOperationThread<"Replenishment/GetReplenishmentOrders", TapiVerb::Post, IapiGetReplenishmentRequest,
                        IapiReplenishmentResponse>;
using TapiReplenishmentGetOrderDiscrepanciesThread =
    TapiOperationThread<"Replenishment/GetOrderDiscrepancies", TapiVerb::Post, IapiReplenishmentRequest,
                        IapiReplenishmentDiscrepanciesResponse>;
using TapiReplenishmentUpdateOrderReceivedThread =
    TapiOperationThread<"Replenishment/UpdateOrderReceived", TapiVerb::Post, IapiUpdateOrderReceivedRequest,
                        IapiReplenishmentSuccessResponse>;
using TapiReplenishmentUpdateOrderReceivedParcelThread =
    TapiOperationThread<"Replenishment/UpdateOrderReceivedParcel", TapiVerb::Post,
                        IapiUpdateOrderReceivedParcelRequest, IapiReplenishmentSuccessResponse>;
using TapiReplenishmentSetAllLinesReceivedThread =
    TapiOperationThread<"Replenishment/SetAllLinesReceived", TapiVerb::Post, IapiReplenishmentRequest,
                        IapiReplenishmentSuccessResponse>;
using TapiReplenishmentUpdateReceivedQuantityThread =
    TapiOperationThread<"Replenishment/UpdateReceivedQuantity", TapiVerb::Post,
                        IapiUpdateReceivedQuanityRequest, IapiReplenishmentSuccessResponse>;
using TapiReplenishmentGetReplenishmentOrderDetailThread =
    TapiOperationThread<"Replenishment/GetReplenishmentOrderDetail", TapiVerb::Post, IapiReplenishmentRequest,
                        IapiReplenishmentDetailReponse>;

class TapiReplenishmentClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiReplenishmentGetReplenishmentOrdersThread>
    BeginGetReplenishmentOrders(IapiGetReplenishmentRequest request) const;
    // Accepts the same request type as BeginSetAllLinesReceived, which posts to an updating path,
    // so a mix-up of the two compiles without complaint at the request argument.
    TapiThreadPtr<TapiReplenishmentGetOrderDiscrepanciesThread>
    BeginGetOrderDiscrepancies(IapiReplenishmentRequest request) const;
    TapiThreadPtr<TapiReplenishmentUpdateOrderReceivedThread>
    BeginUpdateOrderReceived(IapiUpdateOrderReceivedRequest request) const;
    TapiThreadPtr<TapiReplenishmentUpdateOrderReceivedParcelThread>
    BeginUpdateOrderReceivedParcel(IapiUpdateOrderReceivedParcelRequest request) const;
    TapiThreadPtr<TapiReplenishmentSetAllLinesReceivedThread>
    BeginSetAllLinesReceived(IapiReplenishmentRequest request) const;
    // The request type is spelled "Quanity", and the reply type of the order detail operation
    // "Reponse"; searches and new code have to use these spellings.
    TapiThreadPtr<TapiReplenishmentUpdateReceivedQuantityThread>
    BeginUpdateReceivedQuantity(IapiUpdateReceivedQuanityRequest request) const;
    // Takes IapiReplenishmentRequest, unlike the order list in BeginGetReplenishmentOrders, which
    // takes IapiGetReplenishmentRequest.
    TapiThreadPtr<TapiReplenishmentGetReplenishmentOrderDetailThread>
    BeginGetReplenishmentOrderDetail(IapiReplenishmentRequest request) const;
};
