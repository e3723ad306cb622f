#include "backoffice/model/ProductItemMessages.h"

Quantity ProductItemAvailableStock(const IapiProductItemDto& item)
{
    return item ? item->AvailableInternetStock.GetValueOrDefault() : Quantity();
}
