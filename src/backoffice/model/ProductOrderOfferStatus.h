#pragma once

#include <memory>

// The status of a product order with its offer mark (bit 64) set or cleared. Only an order of status 0 or
// 64 can change its mark; any other raises "Can only set offer status when status is 0 or 64".
int OfferStatusId(int statusId, bool offer);

// Sets or clears the offer mark of a product order; the order is left as it was when that raises.
template <class Order> void SetOfferStatus(const std::shared_ptr<Order>& order, bool offer)
{
    order->StatusId = OfferStatusId(order->StatusId, offer);
}
