#pragma once

#include "backoffice/model/ShopSignatureMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiShopSignatureDto::Properties()
{
    using M = TapiShopSignatureDto;
    static const auto properties = std::tuple{
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("SignatureId", &M::SignatureId),
        ApiProperty("SignatureContent", &M::SignatureContent),
    };
    return properties;
}

inline const auto& TapiShopSignatureQueryResponse::Properties()
{
    using M = TapiShopSignatureQueryResponse;
    static const auto properties = std::tuple{
        ApiProperty("ShopSignatures", &M::ShopSignatures),
    };
    return properties;
}
