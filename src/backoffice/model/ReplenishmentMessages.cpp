#include "backoffice/model/ReplenishmentMessages.h"

QString ReplenishmentOrderStatusText(TapiPosReplenishmentOrderStatus status)
{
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
    return line.DiscrepancyQuantity != 0.0;
}
