#include "backoffice/model/ProductOrderHistoryMessages.h"

bool IsHistoryOfType(const TapiProductOrderHistoryDto& entry, QLatin1StringView type)
{
    return entry.HistoryType.HasValue() && entry.HistoryType.Value() == type;
}
