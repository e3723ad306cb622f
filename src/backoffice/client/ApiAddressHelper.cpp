/*
 * Picks an order's delivery address in one pass over the list.
 */
#include "backoffice/client/ApiAddressHelper.h"

namespace {
constexpr int DeliveryAddressType = 2;
}

IapiAddressDto SelectDeliveryAddress(const TapiList<IapiAddressDto>& addresses)
{
    if (!addresses)
        return nullptr;
    IapiAddressDto first;
    for (const IapiAddressDto& address : *addresses) {
        if (!address)
            continue;
        if (address->AddressType == TNullable<int>(DeliveryAddressType))
            return address;
        // Remembered only as the fallback; a type 2 address later in the list still wins.
        if (!first)
            first = address;
    }
    return first;
}
