/*
 * Asks the back office for one order by its number, waits for the reply, and returns the single
 * usable order in it or throws.
 */
#include "orders/CustomerOrderLookup.h"

#include "frame/Exception.h"

IapiProductOrderDto CustomerOrderLookup::FindEditableOrder(const TapiProductOrderClient& client, int orderId)
{
    auto request = std::make_shared<TapiProductOrderQueryRequest>();
    request->ProductOrderId = orderId;
    request->IncludeCustomer = request->IncludeOrderLines = request->IncludePayments = true;
    request->IncludeAddresses = true;
    request->IsOrderStatusEffected = false;
    const IapiProductOrderQueryResponse reply = client.BeginQuery(request)->WaitForResultWithDialog();
    QList<IapiProductOrderDto> orders;
    // Null entries are dropped before the count, so one order beside a null still passes, and a
    // missing reply or list ends in the not-found exception.
    if (reply)
        for (const IapiProductOrderDto& order : reply->Orders.value_or(QList<IapiProductOrderDto>()))
            if (order)
                orders << order;
    if (orders.size() > 1)
        throw Exception(QStringLiteral("Mer enn en ordre funnet med ordrenummer %1").arg(orderId));
    if (orders.isEmpty())
        throw Exception(QStringLiteral("Ordren ble ikke funnet"));
    if (orders.first()->TypeExId != 9)
        throw Exception(QStringLiteral("Ordre av denne typen kan ikke retur-registreres her"));
    return orders.first();
}
