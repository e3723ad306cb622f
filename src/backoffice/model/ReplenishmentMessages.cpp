/*
 * Turns a replenishment order's state into its Norwegian screen text, tells whether a discrepancy
 * line really has a difference, and compiles the shared message code for the replenishment types,
 * which needs the field tables included above it.
 */
#include "backoffice/model/ReplenishmentMessageProperties.h"

QString ReplenishmentOrderStatusText(TapiPosReplenishmentOrderStatus status)
{
    // Without a default branch the compiler can warn when a new enumerator has no text; an ordinal
    // such as 4 matches no case and drops to the final return.
    switch (status) {
    case TapiPosReplenishmentOrderStatus_Registered:
        return QStringLiteral("Registrert");
    case TapiPosReplenishmentOrderStatus_Picking:
        return QStringLiteral("Plukkes");
    case TapiPosReplenishmentOrderStatus_InTransit:
        return QStringLiteral("Under transport");
    case TapiPosReplenishmentOrderStatus_Received:
        return QStringLiteral("Mottatt");
    }
    return QStringLiteral("Ukjent");
}

bool HasDiscrepancy(const TapiPosReplenishmentOrderDiscrepancy& line)
{
    // Tests the stored difference, not packed against received: 2 and -2 both give true, and an
    // untouched line gives false.
    return line.DiscrepancyQuantity != 0.0;
}

template class TapiMessage<TapiGetReplenishmentRequest>;
template class TapiMessage<TapiReplenishmentRequest>;
template class TapiMessage<TapiReplenishmentParcel>;
template class TapiMessage<TapiReplenishment>;
template class TapiMessage<TapiReplenishmentResponse>;
template class TapiMessage<TapiPosReplenishmentOrderLineViewModel>;
template class TapiMessage<TapiPosReplenishmentOrderDiscrepancy>;
template class TapiMessage<TapiReplenishmentDiscrepanciesResponse>;
template class TapiMessage<TapiReplenishmentSuccessResponse>;
template class TapiMessage<TapiUpdateOrderReceivedRequest>;
template class TapiMessage<TapiReceivedParcel>;
template class TapiMessage<TapiUpdateOrderReceivedParcelRequest>;
template class TapiMessage<TapiUpdateReceivedQuanityRequest>;
template class TapiMessage<TapiReplenishmentDetailOrderLine>;
template class TapiMessage<TapiReplenishmentDetailParcelLine>;
template class TapiMessage<TapiReplenishmentDetailParcel>;
template class TapiMessage<TapiReplenishmentDetailReponse>;
