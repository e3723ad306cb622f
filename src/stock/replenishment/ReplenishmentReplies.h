#pragma once

#include "backoffice/model/ReplenishmentMessages.h"

class TapiWrapper;

// The requests the replenishment windows send, each awaited behind the wait dialog; the till's own customer
// number is read before any of them goes (its absence raises the optional-value error).
namespace ReplenishmentReplies {

IapiReplenishmentRequest OrderRequest(const TapiWrapper& api, int orderId);
IapiReplenishmentDetailReponse Detail(const TapiWrapper& api, int orderId);
IapiReplenishmentDiscrepanciesResponse Discrepancies(const TapiWrapper& api, int orderId);
// Raises "En feil oppstod når ordren skulle registreres som mottatt", with the back office's reason in the
// log, unless the reply says the order or its parcels were registered.
void RequireRegistered(const IapiReplenishmentSuccessResponse& reply);
// "UpdateOrderReceived" of the whole order, as a correction order when its lines have discrepancies; raises
// as RequireRegistered.
void CompleteOrder(const TapiWrapper& api, int orderId, bool correctionOrder);
// The number of the order's lines with a packed quantity.
int PackedLineCount(const TapiReplenishmentDetailReponse& detail);

} // namespace ReplenishmentReplies
