#pragma once

#include "backoffice/model/ShopOrderQueryMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiShopOrderQueryRequest::Properties()
{
    using M = TapiShopOrderQueryRequest;
    static const auto properties = std::tuple{
        ApiProperty("OrderId", &M::OrderId),         ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId), ApiProperty("CustomerId", &M::CustomerId),
        ApiProperty("MobilePhone", &M::MobilePhone), ApiProperty("BarCode", &M::BarCode),
    };
    return properties;
}

inline const auto& TapiShopOrderQueryReturnRequest::Properties()
{
    using M = TapiShopOrderQueryReturnRequest;
    static const auto properties = std::tuple{
        ApiProperty("OrderId", &M::OrderId),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
    };
    return properties;
}

inline const auto& TapiShopOrderQueryResponse::Properties()
{
    using M = TapiShopOrderQueryResponse;
    static const auto properties = std::tuple{
        ApiProperty("ShopOrders", &M::ShopOrders),
    };
    return properties;
}
