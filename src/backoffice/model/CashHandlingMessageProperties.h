#pragma once

#include "backoffice/model/CashHandlingMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiCashHandlingLine::Properties()
{
    using M = TapiCashHandlingLine;
    static const auto properties = std::tuple{
        ApiProperty("CashHandlingType", &M::CashHandlingType),
        ApiProperty("CurrencyId", &M::CurrencyId),
        ApiProperty("Count", &M::Count),
        ApiProperty("CurrencyUnit", &M::CurrencyUnit),
    };
    return properties;
}

inline const auto& TapiCashHandlingRequest::Properties()
{
    using M = TapiCashHandlingRequest;
    static const auto properties = std::tuple{
        ApiProperty("BagNumber", &M::BagNumber),
        ApiProperty("ReconciliationId", &M::ReconciliationId),
        ApiProperty("Lines", &M::Lines),
    };
    return properties;
}

inline const auto& TapiCashHandlingResponse::Properties()
{
    static const auto properties = std::tuple{ApiProperty("Success", &TapiCashHandlingResponse::Success)};
    return properties;
}
