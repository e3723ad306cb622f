#pragma once

#include "backoffice/model/ProductOrderQueryMessages.h"
#include "frame/Nullable.h"
#include "stock/receipt/GoodsReceiptSlips.h"

#include <QList>
#include <QMap>

// The customer orders registered at the shop that wait for goods of a receipt, as the back office's API
// gives them.
class WaitingCustomerOrders
{
public:
    // Orders of the shop that are neither offers nor effected, of type 9, with their customer, lines and
    // payments.
    static IapiProductOrderQueryRequest Request(TNullable<int> posInternalCustomerId);
    // The orders that hold at least one received product (the received quantities by trimmed product number).
    static QList<WaitingCustomerOrder> Kept(const QList<IapiProductOrderDto>& orders,
                                            const QMap<QString, Quantity>& received);
};
