#pragma once

#include "backoffice/client/ProductOrderClient.h"

// Sends a product order the till changed back to the back office ("UpdateFromPOS") and waits for it with
// the window messages flowing; a refusal or time-out raises the back office's error text.
class ProductOrderUpdate
{
public:
    static constexpr int TimeoutMs = 30000;

    static void FromPOS(const TapiProductOrderClient& client, const IapiProductOrderDto& order);
};
