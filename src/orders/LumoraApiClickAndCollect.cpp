/*
 * Wraps the asynchronous calls of the product-order client so that callers get the answer as a
 * plain return value. The status query waits with a fixed limit of 30000 milliseconds, while the
 * others use the wait with a dialog and so belong where a dialog may be shown. GetProductOrder
 * builds its request and goes through QueryProductOrders.
 */
#include "orders/LumoraApiClickAndCollect.h"

#include "frame/Exception.h"

namespace LumoraApiClickAndCollect {

IapiClickAndCollectStatusQueryResponse
QueryClickAndCollectStatus(const TapiProductOrderClient& client,
                           IapiClickAndCollectStatusQueryRequest request)
{
    return client.BeginClickAndCollectStatusQuery(std::move(request))->WaitForResult(30000);
}

IapiProductOrderQueryResponse QueryProductOrders(const TapiProductOrderClient& client,
                                                 IapiProductOrderQueryRequest request)
{
    return client.BeginQuery(std::move(request))->WaitForResultWithDialog();
}

IapiProductOrderDto GetProductOrder(const TapiProductOrderClient& client, int orderId)
{
    auto request = std::make_shared<TapiProductOrderQueryRequest>();
    request->ProductOrderId = orderId;
    request->IncludeOrderLines = true;
    const IapiProductOrderQueryResponse reply = QueryProductOrders(client, request);
    // A missing reply and a reply without a list both count as zero orders, so they end in the
    // exception below with \"fikk 0 ordre(r)\" instead of a null access.
    const QList<IapiProductOrderDto> orders =
        reply ? reply->Orders.value_or(QList<IapiProductOrderDto>()) : QList<IapiProductOrderDto>();
    if (orders.size() != 1)
        throw Exception(QStringLiteral("Forventet 1 ordre, fikk %1 ordre(r)").arg(orders.size()));
    return orders.first();
}

IapiProductOrderQueryResponse InvoiceProductOrder(const TapiProductOrderClient& client, int orderId)
{
    return client.BeginInvoice(orderId)->WaitForResultWithDialog();
}

IapiProductOrderUpdateStatusResponse UpdateProductOrderStatus(const TapiProductOrderClient& client,
                                                              IapiProductOrderUpdateStatusRequest request)
{
    return client.BeginUpdateStatus(std::move(request))->WaitForResultWithDialog();
}

} // namespace LumoraApiClickAndCollect
