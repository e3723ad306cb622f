/*
 * Builds the back-office query for a shop's open customer orders and picks from the answer those
 * that a goods receipt can serve. Request only fills in the filter; the caller sends it and hands
 * the resulting orders to Kept with the received quantities. Kept matches on trimmed product
 * numbers and copies each matching order into a flat record with its contact details and lines.
 */
#include "stock/receipt/WaitingCustomerOrders.h"

#include "backoffice/model/AddressMessages.h"
#include "backoffice/model/CustomerRecordMessages.h"
#include "backoffice/model/ProductOrderMessages.h"

IapiProductOrderQueryRequest WaitingCustomerOrders::Request(TNullable<int> posInternalCustomerId)
{
    auto request = std::make_shared<TapiProductOrderQueryRequest>();
    request->IsOrderStatusOffer = false;
    request->IsOrderStatusEffected = false;
    request->CustomerIdRegisteredAt = posInternalCustomerId;
    request->TypeExIds = QList<int>{9};
    request->IncludeCustomer = true;
    request->IncludeOrderLines = true;
    request->IncludePayments = true;
    return request;
}

QList<WaitingCustomerOrder> WaitingCustomerOrders::Kept(const QList<IapiProductOrderDto>& orders,
                                                        const QMap<QString, Quantity>& received)
{
    QList<WaitingCustomerOrder> kept;
    for (const IapiProductOrderDto& order : orders) {
        if (!order)
            continue;
        const QList<IapiProductOrderLineDto> lines =
            order->OrderLines.value_or(QList<IapiProductOrderLineDto>());
        // One received product is enough to keep the order. Null lines are passed over, and an
        // order without lines is dropped.
        bool holdsReceived = false;
        for (const IapiProductOrderLineDto& line : lines)
            holdsReceived =
                holdsReceived || (line && received.contains(line->ItemId.GetValueOrDefault().trimmed()));
        if (!holdsReceived)
            continue;
        WaitingCustomerOrder waiting;
        waiting.Or_Id = order->Id;
        waiting.Or_Dato = order->OrderDate.date();
        const QList<IapiAddressDto> addresses = order->Addresses.value_or(QList<IapiAddressDto>());
        // The first address goes before the customer record: the customer's name is used just when
        // there is no first address, not when its Address1 is empty.
        if (!addresses.isEmpty() && addresses.first())
            waiting.Ku_Navn = addresses.first()->Address1.GetValueOrDefault();
        else if (order->Customer)
            waiting.Ku_Navn = order->Customer->Name.GetValueOrDefault();
        waiting.Or_DeresRef = order->CustomerReference.GetValueOrDefault();
        waiting.Ku_Mobil = order->ContactPhone.GetValueOrDefault();
        waiting.Ku_Epost = order->ContactEmail.GetValueOrDefault();
        // Once an order is kept, its other lines come along too. With 3 of product A received, an
        // order for A and B gets both lines, A with 3 and B with the default quantity. Two lines
        // of A would each show the full 3, as the quantity isn't divided between them.
        for (const IapiProductOrderLineDto& line : lines) {
            if (!line)
                continue;
            const QString product = line->ItemId.GetValueOrDefault().trimmed();
            waiting.lines.append({product, line->ItemName.GetValueOrDefault(),
                                  Quantity::fromDoubleRounded(line->OrderCount),
                                  Quantity::fromDoubleRounded(line->DeliverCount.GetValueOrDefault()),
                                  received.value(product)});
        }
        kept.append(waiting);
    }
    return kept;
}
