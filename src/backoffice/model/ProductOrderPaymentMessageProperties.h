#pragma once

#include "backoffice/model/ProductOrderPaymentMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiProductOrderPaymentDto::Properties()
{
    using M = TapiProductOrderPaymentDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("OrderId", &M::OrderId),
        ApiProperty("Status", &M::Status),
        ApiProperty("Amount", &M::Amount),
        ApiProperty("ConfirmedAmount", &M::ConfirmedAmount),
        ApiProperty("Inserted", &M::Inserted),
        ApiProperty("Notes", &M::Notes),
    };
    return properties;
}

inline const auto& TapiShippingPackageDto::Properties()
{
    using M = TapiShippingPackageDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("OrderId", &M::OrderId),
        ApiProperty("ShipmentId", &M::ShipmentId),
        ApiProperty("Inserted", &M::Inserted),
        ApiProperty("CarrierId", &M::CarrierId),
        ApiProperty("DtoVersion", &M::DtoVersion),
    };
    return properties;
}

inline const auto& TapiProductOrderReturnFeeResponseDto::Properties()
{
    using M = TapiProductOrderReturnFeeResponseDto;
    static const auto properties = std::tuple{
        ApiProperty("ProductItemId", &M::ProductItemId),
        ApiProperty("Name", &M::Name),
        ApiProperty("CurrencyPriceExVat", &M::CurrencyPriceExVat),
        ApiProperty("CurrencyPriceIncVat", &M::CurrencyPriceIncVat),
        ApiProperty("Vat", &M::Vat),
    };
    return properties;
}
