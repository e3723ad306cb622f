#pragma once

#include "backoffice/model/ProductOrderMessages.h"

// The kind of a remark on a custom replenishment order; the purchase-order screen treats both alike.
enum TapiCreateCustomReplenishmentOrderValidationEventType : quint8
{
    TapiCreateCustomReplenishmentOrderValidationEventType_Information = 0,
    TapiCreateCustomReplenishmentOrderValidationEventType_Error = 1
};

// One product of a custom replenishment order.
struct TapiCreateCustomReplenishmentOrderRequestLine final
    : TapiMessage<TapiCreateCustomReplenishmentOrderRequestLine>
{
    TNullable<QString> ProductItemId;
    double Quantity = 0.0;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiCreateCustomReplenishmentOrderRequestLine>;
using IapiCreateCustomReplenishmentOrderRequestLine =
    std::shared_ptr<TapiCreateCustomReplenishmentOrderRequestLine>;

// The body of "ProductOrder/CreateCustomReplenishmentOrder": a purchase order of the shop.
struct TapiCreateCustomReplenishmentOrderRequest final
    : TapiMessage<TapiCreateCustomReplenishmentOrderRequest>
{
    TNullable<QString> CashierUserId;
    TNullable<QString> Comment;
    TapiList<IapiCreateCustomReplenishmentOrderRequestLine> Lines;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiCreateCustomReplenishmentOrderRequest>;
using IapiCreateCustomReplenishmentOrderRequest = std::shared_ptr<TapiCreateCustomReplenishmentOrderRequest>;

// One remark of the back office on the order.
struct TapiCreateCustomReplenishmentOrderValidationEvent final
    : TapiMessage<TapiCreateCustomReplenishmentOrderValidationEvent>
{
    TapiCreateCustomReplenishmentOrderValidationEventType EventType =
        TapiCreateCustomReplenishmentOrderValidationEventType(0);
    TNullable<QString> ProductItemId;
    TNullable<QString> Message;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiCreateCustomReplenishmentOrderValidationEvent>;
using IapiCreateCustomReplenishmentOrderValidationEvent =
    std::shared_ptr<TapiCreateCustomReplenishmentOrderValidationEvent>;

// The reply of "ProductOrder/CreateCustomReplenishmentOrder": no list of events means the registration
// failed, an empty one that it succeeded.
struct TapiCreateCustomReplenishmentOrderResponse final
    : TapiMessage<TapiCreateCustomReplenishmentOrderResponse>
{
    TapiList<IapiCreateCustomReplenishmentOrderValidationEvent> ValidationEvents;
    TapiList<IapiProductOrderDto> Orders;
    TapiList<int> PurchaseOrderIds;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiCreateCustomReplenishmentOrderResponse>;
using IapiCreateCustomReplenishmentOrderResponse =
    std::shared_ptr<TapiCreateCustomReplenishmentOrderResponse>;
