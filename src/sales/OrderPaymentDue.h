#pragma once

#include "frame/Money.h"

// A payment the sale took on a back-office order, still to be registered with the back office.
struct OrderPaymentDue
{
    int orderId = 0;
    Money amount;
    // The till made the order as an offer from this sale, to become an order with the payment.
    bool clearsOffer = false;
};
