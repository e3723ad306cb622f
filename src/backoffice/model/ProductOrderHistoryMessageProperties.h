#pragma once

#include "backoffice/model/ProductOrderHistoryMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiProductOrderHistoryDto::Properties()
{
    using M = TapiProductOrderHistoryDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("OrderId", &M::OrderId),
        ApiProperty("HistoryType", &M::HistoryType),
        ApiProperty("Date", &M::Date),
        ApiProperty("User", &M::User),
        ApiProperty("Description", &M::Description),
    };
    return properties;
}

inline const auto& TapiProductOrderHistoryRequest::Properties()
{
    using M = TapiProductOrderHistoryRequest;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderId", &M::ProductOrderId),
        ApiProperty("ProductOrderIds", &M::ProductOrderIds),
        ApiProperty("ReturnCount", &M::ReturnCount),
        ApiProperty("Type_", &M::Type_),
        ApiProperty("Types", &M::Types),
    };
    return properties;
}

inline const auto& TapiProductOrderHistoryResponse::Properties()
{
    using M = TapiProductOrderHistoryResponse;
    static const auto properties = std::tuple{
        ApiProperty("History", &M::History),
    };
    return properties;
}

inline const auto& TapiQueryCustomerOrderResponseEntry::Properties()
{
    using M = TapiQueryCustomerOrderResponseEntry;
    static const auto properties = std::tuple{
        ApiProperty("ProductItemId", &M::ProductItemId),
        ApiProperty("CustomerOrders", &M::CustomerOrders),
    };
    return properties;
}

inline const auto& TapiQueryCustomerOrderResponse::Properties()
{
    using M = TapiQueryCustomerOrderResponse;
    static const auto properties = std::tuple{
        ApiProperty("Entries", &M::Entries),
    };
    return properties;
}
