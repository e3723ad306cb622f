#pragma once

#include "backoffice/model/CustomReplenishmentOrderMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiCreateCustomReplenishmentOrderRequestLine::Properties()
{
    using M = TapiCreateCustomReplenishmentOrderRequestLine;
    static const auto properties = std::tuple{
        ApiProperty("ProductItemId", &M::ProductItemId),
        ApiProperty("Quantity", &M::Quantity),
    };
    return properties;
}

inline const auto& TapiCreateCustomReplenishmentOrderRequest::Properties()
{
    using M = TapiCreateCustomReplenishmentOrderRequest;
    static const auto properties = std::tuple{
        ApiProperty("CashierUserId", &M::CashierUserId),
        ApiProperty("Comment", &M::Comment),
        ApiProperty("Lines", &M::Lines),
    };
    return properties;
}

inline const auto& TapiCreateCustomReplenishmentOrderValidationEvent::Properties()
{
    using M = TapiCreateCustomReplenishmentOrderValidationEvent;
    static const auto properties = std::tuple{
        ApiProperty("EventType", &M::EventType),
        ApiProperty("ProductItemId", &M::ProductItemId),
        ApiProperty("Message", &M::Message),
    };
    return properties;
}

inline const auto& TapiCreateCustomReplenishmentOrderResponse::Properties()
{
    using M = TapiCreateCustomReplenishmentOrderResponse;
    static const auto properties = std::tuple{
        ApiProperty("ValidationEvents", &M::ValidationEvents),
        ApiProperty("Orders", &M::Orders),
        ApiProperty("PurchaseOrderIds", &M::PurchaseOrderIds),
    };
    return properties;
}
