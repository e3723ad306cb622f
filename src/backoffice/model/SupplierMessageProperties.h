#pragma once

#include "backoffice/model/SupplierMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiSupplierQueryRequest::Properties()
{
    using M = TapiSupplierQueryRequest;
    static const auto properties = std::tuple{
        ApiProperty("CandidateForGoodsReceipt", &M::CandidateForGoodsReceipt),
    };
    return properties;
}

inline const auto& TapiSupplierDto::Properties()
{
    using M = TapiSupplierDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("Name", &M::Name),
    };
    return properties;
}

inline const auto& TapiSupplierQueryResponse::Properties()
{
    using M = TapiSupplierQueryResponse;
    static const auto properties = std::tuple{
        ApiProperty("Suppliers", &M::Suppliers),
    };
    return properties;
}
