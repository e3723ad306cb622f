#pragma once

#include "backoffice/model/ProductOrderReasonMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiProductOrderReasonRequest::Properties()
{
    using M = TapiProductOrderReasonRequest;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderIds", &M::ProductOrderIds),
    };
    return properties;
}

inline const auto& TapiProductOrderReasonDto::Properties()
{
    using M = TapiProductOrderReasonDto;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderId", &M::ProductOrderId),
        ApiProperty("PosReasonId", &M::PosReasonId),
    };
    return properties;
}

inline const auto& TapiProductOrderLineReasonDto::Properties()
{
    using M = TapiProductOrderLineReasonDto;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderLineId", &M::ProductOrderLineId),
        ApiProperty("PosReasonId", &M::PosReasonId),
    };
    return properties;
}

inline const auto& TapiProductOrderReasonResponse::Properties()
{
    using M = TapiProductOrderReasonResponse;
    static const auto properties = std::tuple{
        ApiProperty("ProductOrderReasons", &M::ProductOrderReasons),
        ApiProperty("ProductOrderLineReasons", &M::ProductOrderLineReasons),
    };
    return properties;
}

inline const auto& TapiAddProductOrderLineReasonRequest::Properties()
{
    using M = TapiAddProductOrderLineReasonRequest;
    static const auto properties = std::tuple{
        ApiProperty("productOrderLineReasonDtos", &M::productOrderLineReasonDtos),
    };
    return properties;
}

inline const auto& TapiAddProductOrderLineReasonResponse::Properties()
{
    using M = TapiAddProductOrderLineReasonResponse;
    static const auto properties = std::tuple{
        ApiProperty("Success", &M::Success),
        ApiProperty("Message", &M::Message),
    };
    return properties;
}
