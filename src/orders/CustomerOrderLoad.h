#pragma once

#include "backoffice/model/ProductOrderMessages.h"
#include "orders/CustomerOrderEditLine.h"
#include "orders/CustomerOrderHead.h"

#include <QList>

// A customer order read from the back office as the editor holds it: its head and its lines in the order's
// line order, numbered from 1.
struct CustomerOrderLoad
{
    CustomerOrderHead head;
    QList<CustomerOrderEditLine> lines;

    // Refuses an order without the customer's name or with a line that lacks its product, name, delivered
    // count or discount; a line without a cost price reads as 0, as the back office often leaves it out.
    static CustomerOrderLoad Of(const TapiProductOrderDto& order);
};
