/*
 * Blocks the caller until the update is answered or TimeoutMs passes.
 */
#include "orders/ProductOrderUpdate.h"

void ProductOrderUpdate::FromPOS(const TapiProductOrderClient& client, const IapiProductOrderDto& order)
{
    client.BeginUpdateFromPOS(order)->WaitForResultWithProcessMessages(TimeoutMs);
}
