/*
 * Finds an order line by its id with a linear walk that passes over null entries.
 */
#include "backoffice/client/ApiProductOrderHelper.h"

IapiProductOrderLineDto FindOrderLineById(const TapiList<IapiProductOrderLineDto>& lines, int lineId)
{
    if (!lines)
        return nullptr;
    for (const IapiProductOrderLineDto& line : *lines) {
        if (line && line->Id == lineId)
            return line;
    }
    return nullptr;
}
