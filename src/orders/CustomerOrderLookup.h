#pragma once

#include "backoffice/client/ProductOrderClient.h"

// The customer order of an order number, read whole from the back office behind the wait dialog, for the
// order editor; any other kind of order, or none, is refused.
class CustomerOrderLookup
{
public:
    static IapiProductOrderDto FindEditableOrder(const TapiProductOrderClient& client, int orderId);
};
