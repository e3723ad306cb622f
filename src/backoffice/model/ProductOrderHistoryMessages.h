#pragma once

#include "backoffice/model/ProductOrderMessages.h"

// One entry of an order's history.
struct TapiProductOrderHistoryDto final : TapiMessage<TapiProductOrderHistoryDto>
{
    int Id = 0;
    int OrderId = 0;
    TNullable<QString> HistoryType;
    TNullable<QDateTime> Date;
    TNullable<QString> User;
    TNullable<QString> Description;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderHistoryDto>;
using IapiProductOrderHistoryDto = std::shared_ptr<TapiProductOrderHistoryDto>;

// The body of "ProductOrderHistory/Query".
struct TapiProductOrderHistoryRequest final : TapiMessage<TapiProductOrderHistoryRequest>
{
    TNullable<int> ProductOrderId;
    TapiList<int> ProductOrderIds;
    TNullable<int> ReturnCount;
    TNullable<QString> Type_;
    TapiList<TNullable<QString>> Types;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderHistoryRequest>;
using IapiProductOrderHistoryRequest = std::shared_ptr<TapiProductOrderHistoryRequest>;

// The reply of both history operations.
struct TapiProductOrderHistoryResponse final : TapiMessage<TapiProductOrderHistoryResponse>
{
    TapiList<IapiProductOrderHistoryDto> History;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderHistoryResponse>;
using IapiProductOrderHistoryResponse = std::shared_ptr<TapiProductOrderHistoryResponse>;

// The customer orders that wait for one product item.
struct TapiQueryCustomerOrderResponseEntry final : TapiMessage<TapiQueryCustomerOrderResponseEntry>
{
    TNullable<QString> ProductItemId;
    TapiList<IapiProductOrderDto> CustomerOrders;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiQueryCustomerOrderResponseEntry>;
using IapiQueryCustomerOrderResponseEntry = std::shared_ptr<TapiQueryCustomerOrderResponseEntry>;

// The reply of "ProductOrderDelivery/QueryCustomerOrders".
struct TapiQueryCustomerOrderResponse final : TapiMessage<TapiQueryCustomerOrderResponse>
{
    TapiList<IapiQueryCustomerOrderResponseEntry> Entries;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiQueryCustomerOrderResponse>;
using IapiQueryCustomerOrderResponse = std::shared_ptr<TapiQueryCustomerOrderResponse>;

// The history types the till acts on, compared exactly: "sms" is not a text message.
namespace TapiProductOrderHistoryType {
inline constexpr QLatin1StringView Sms("SMS");
inline constexpr QLatin1StringView Email("EMAIL");
inline constexpr QLatin1StringView PickConfirmed("PLUKK_BEKREFTET");
inline constexpr QLatin1StringView DeliveredInShop("BUTIKKUTLEVERING");
} // namespace TapiProductOrderHistoryType

bool IsHistoryOfType(const TapiProductOrderHistoryDto& entry, QLatin1StringView type);

// Bodies that the back office defines and the till never fills.
using IapiQueryCustomerOrderRequest =
    std::shared_ptr<TapiOpaqueRequest<struct TapiQueryCustomerOrderRequestTag>>;
