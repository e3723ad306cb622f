#pragma once

#include "backoffice/model/ShippingOptionMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiShippingOptionRequestLineDto::Properties()
{
    using M = TapiShippingOptionRequestLineDto;
    static const auto properties = std::tuple{
        ApiProperty("ProductItemId", &M::ProductItemId),
        ApiProperty("OrderCount", &M::OrderCount),
        ApiProperty("PriceIncVat", &M::PriceIncVat),
    };
    return properties;
}

inline const auto& TapiShippingOptionRequestDto::Properties()
{
    using M = TapiShippingOptionRequestDto;
    static const auto properties = std::tuple{
        ApiProperty("Address", &M::Address),
        ApiProperty("DiscountCardId", &M::DiscountCardId),
        ApiProperty("CurrencyId", &M::CurrencyId),
        ApiProperty("CustomerId", &M::CustomerId),
        ApiProperty("InternalCustomerId", &M::InternalCustomerId),
        ApiProperty("ShippingOptionIds", &M::ShippingOptionIds),
        ApiProperty("ShippingOptionRequestLines", &M::ShippingOptionRequestLines),
    };
    return properties;
}

inline const auto& TapiShippingOptionDropPoint::Properties()
{
    using M = TapiShippingOptionDropPoint;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("Address", &M::Address),
    };
    return properties;
}

inline const auto& TapiShippingOptionResponseLineDto::Properties()
{
    using M = TapiShippingOptionResponseLineDto;
    static const auto properties = std::tuple{
        ApiProperty("ShippingId", &M::ShippingId),
        ApiProperty("Name", &M::Name),
        ApiProperty("PriceIncVat", &M::PriceIncVat),
        ApiProperty("Vat", &M::Vat),
        ApiProperty("ProductItemId", &M::ProductItemId),
        ApiProperty("ExternalId", &M::ExternalId),
        ApiProperty("Code", &M::Code),
        ApiProperty("ShippingType", &M::ShippingType),
        ApiProperty("ValidForInternet", &M::ValidForInternet),
        ApiProperty("ShippingOptionDropPoints", &M::ShippingOptionDropPoints),
    };
    return properties;
}

inline const auto& TapiShippingOptionResponseDto::Properties()
{
    using M = TapiShippingOptionResponseDto;
    static const auto properties = std::tuple{
        ApiProperty("Success", &M::Success),
        ApiProperty("ErrorMessage", &M::ErrorMessage),
        ApiProperty("ShippingOptionResponseLines", &M::ShippingOptionResponseLines),
    };
    return properties;
}
