/*
 * Wraps the replenishment calls to the back office so that the windows get a finished reply or an
 * exception. Detail and Discrepancies share OrderRequest and hand the reply back unjudged, so
 * their callers must handle a null one. Calls that register something go through
 * RequireRegistered, which turns a missing or unsuccessful reply into an exception.
 */
#include "stock/replenishment/ReplenishmentReplies.h"

#include "backoffice/client/ApiWrapper.h"
#include "frame/log/Logger.h"

namespace ReplenishmentReplies {

IapiReplenishmentRequest OrderRequest(const TapiWrapper& api, int orderId)
{
    auto request = std::make_shared<TapiReplenishmentRequest>();
    request->productOrderId = orderId;
    request->internalCustomerId = api.PosInternalCustomerId().GetValue();
    return request;
}

IapiReplenishmentDetailReponse Detail(const TapiWrapper& api, int orderId)
{
    return api.Replenishment()
        .BeginGetReplenishmentOrderDetail(OrderRequest(api, orderId))
        ->WaitForResultWithDialog();
}

IapiReplenishmentDiscrepanciesResponse Discrepancies(const TapiWrapper& api, int orderId)
{
    return api.Replenishment()
        .BeginGetOrderDiscrepancies(OrderRequest(api, orderId))
        ->WaitForResultWithDialog();
}

void RequireRegistered(const IapiReplenishmentSuccessResponse& reply)
{
    // A null reply counts as a failure, just like one with Success false.
    if (reply && reply->Success)
        return;
    // The reason goes to the log alone, empty when there was no reply; the user gets the general
    // text below.
    Logger().LogError(QStringLiteral("{ErrorMessage}"),
                      {TLogValue(reply ? reply->ErrorMessage.GetValueOrDefault() : QString())});
    throw Exception(QStringLiteral("En feil oppstod når ordren skulle registreres som mottatt"));
}

void CompleteOrder(const TapiWrapper& api, int orderId, bool correctionOrder)
{
    auto request = std::make_shared<TapiUpdateOrderReceivedRequest>();
    request->productOrderId = orderId;
    request->correctionOrder = correctionOrder;
    RequireRegistered(api.Replenishment().BeginUpdateOrderReceived(request)->WaitForResultWithDialog());
}

int PackedLineCount(const TapiReplenishmentDetailReponse& detail)
{
    // Lines are counted, not units: packed quantities 3, 0 and 1.5 give 2. An absent list gives 0.
    int count = 0;
    for (const IapiReplenishmentDetailOrderLine& line :
         detail.OrderLines.value_or(QList<IapiReplenishmentDetailOrderLine>()))
        if (line->PackedQuantity != 0.0)
            ++count;
    return count;
}

} // namespace ReplenishmentReplies
