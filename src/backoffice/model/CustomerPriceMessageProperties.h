#pragma once

#include "backoffice/model/CustomerPriceMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiProductItemCustomerPriceRequestLine::Properties()
{
    static const auto properties =
        std::tuple{ApiProperty("ProductItemId", &TapiProductItemCustomerPriceRequestLine::ProductItemId)};
    return properties;
}

inline const auto& TapiProductItemCustomerPriceRequest::Properties()
{
    using M = TapiProductItemCustomerPriceRequest;
    static const auto properties = std::tuple{
        ApiProperty("DepartmentCustomerId", &M::DepartmentCustomerId),
        ApiProperty("CustomerId", &M::CustomerId),
        ApiProperty("Lines", &M::Lines),
    };
    return properties;
}

inline const auto& TapiProductItemCustomerPriceResponseLine::Properties()
{
    using M = TapiProductItemCustomerPriceResponseLine;
    static const auto properties = std::tuple{
        ApiProperty("ProductItemId", &M::ProductItemId),
        ApiProperty("PriceIncVat", &M::PriceIncVat),
        ApiProperty("VatRate", &M::VatRate),
        ApiProperty("PriceExVat", &M::PriceExVat),
    };
    return properties;
}

inline const auto& TapiProductItemCustomerPriceResponse::Properties()
{
    static const auto properties =
        std::tuple{ApiProperty("Lines", &TapiProductItemCustomerPriceResponse::Lines)};
    return properties;
}
