#pragma once

#include "backoffice/model/ShopOrderLinkMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiShopOrderSignatureDto::Properties()
{
    using M = TapiShopOrderSignatureDto;
    static const auto properties = std::tuple{
        ApiProperty("OrderId", &M::OrderId),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("SignatureId", &M::SignatureId),
        ApiProperty("SignatureTypeId", &M::SignatureTypeId),
        ApiProperty("ShopSignature", &M::ShopSignature),
    };
    return properties;
}

inline const auto& TapiShopPaymentSignatureDto::Properties()
{
    using M = TapiShopPaymentSignatureDto;
    static const auto properties = std::tuple{
        ApiProperty("PaymentId", &M::PaymentId),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("SignatureId", &M::SignatureId),
        ApiProperty("SignatureTypeId", &M::SignatureTypeId),
        ApiProperty("ShopSignature", &M::ShopSignature),
    };
    return properties;
}

inline const auto& TapiShopOrderReturnDto::Properties()
{
    using M = TapiShopOrderReturnDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("ReturnOrderId", &M::ReturnOrderId),
        ApiProperty("ReturnDepartmentId", &M::ReturnDepartmentId),
        ApiProperty("ReturnCashPointId", &M::ReturnCashPointId),
        ApiProperty("OriginalOrderId", &M::OriginalOrderId),
        ApiProperty("OriginalDepartmentNumber", &M::OriginalDepartmentNumber),
        ApiProperty("OriginalCashPointId", &M::OriginalCashPointId),
    };
    return properties;
}

inline const auto& TapiShopOrderReasonDto::Properties()
{
    using M = TapiShopOrderReasonDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("OrderId", &M::OrderId),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
    };
    return properties;
}

inline const auto& TapiShopOrderConnectionDto::Properties()
{
    using M = TapiShopOrderConnectionDto;
    static const auto properties = std::tuple{
        ApiProperty("PosOrderId", &M::PosOrderId), ApiProperty("InternalCustomerId", &M::InternalCustomerId),
        ApiProperty("PosPointId", &M::PosPointId), ApiProperty("LumoraOrderId", &M::LumoraOrderId),
        ApiProperty("Type_", &M::Type_),
    };
    return properties;
}
