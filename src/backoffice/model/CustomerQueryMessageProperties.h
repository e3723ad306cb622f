#pragma once

#include "backoffice/model/CustomerQueryMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiCustomerAliasRequest::Properties()
{
    using M = TapiCustomerAliasRequest;
    static const auto properties = std::tuple{
        ApiProperty("CustomerIds", &M::CustomerIds),
        ApiProperty("CustomerAliasTypeIds", &M::CustomerAliasTypeIds),
    };
    return properties;
}

inline const auto& TapiCustomerQueryRequest::Properties()
{
    using M = TapiCustomerQueryRequest;
    static const auto properties = std::tuple{
        ApiProperty("CustomerIds", &M::CustomerIds),
        ApiProperty("NameContains", &M::NameContains),
        ApiProperty("Email", &M::Email),
        ApiProperty("EmailContains", &M::EmailContains),
        ApiProperty("MobilePhone", &M::MobilePhone),
        ApiProperty("DiscountCardId", &M::DiscountCardId),
        ApiProperty("CustomerAliasRequest", &M::CustomerAliasRequest),
    };
    return properties;
}

inline const auto& TapiCustomerQueryResponse::Properties()
{
    static const auto properties =
        std::tuple{ApiProperty("Customers", &TapiCustomerQueryResponse::Customers)};
    return properties;
}
