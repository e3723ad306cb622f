#pragma once

#include "backoffice/client/ProductOrderClient.h"

// The product-order calls the order windows share, each waited for and its failure raised.
namespace LumoraApiClickAndCollect {

// Waits up to 30 seconds without a dialog and without serving window messages: for the back-office thread.
IapiClickAndCollectStatusQueryResponse
QueryClickAndCollectStatus(const TapiProductOrderClient& client,
                           IapiClickAndCollectStatusQueryRequest request);
// The rest wait behind the wait dialog.
IapiProductOrderQueryResponse QueryProductOrders(const TapiProductOrderClient& client,
                                                 IapiProductOrderQueryRequest request);
// The one order with its lines; any other count raises.
IapiProductOrderDto GetProductOrder(const TapiProductOrderClient& client, int orderId);
IapiProductOrderQueryResponse InvoiceProductOrder(const TapiProductOrderClient& client, int orderId);
IapiProductOrderUpdateStatusResponse UpdateProductOrderStatus(const TapiProductOrderClient& client,
                                                              IapiProductOrderUpdateStatusRequest request);

} // namespace LumoraApiClickAndCollect
