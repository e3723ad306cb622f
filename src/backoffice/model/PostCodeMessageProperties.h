#pragma once

#include "backoffice/model/PostCodeMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiPostCodeQueryRequest::Properties()
{
    static const auto properties =
        std::tuple{ApiProperty("PostCode", &TapiPostCodeQueryRequest::PostCode),
                   ApiProperty("CountryCode", &TapiPostCodeQueryRequest::CountryCode)};
    return properties;
}

inline const auto& TapiPostCodeDto::Properties()
{
    using M = TapiPostCodeDto;
    static const auto properties = std::tuple{
        ApiProperty("PostCode", &M::PostCode),
        ApiProperty("PostCity", &M::PostCity),
        ApiProperty("CountryCode", &M::CountryCode),
    };
    return properties;
}

inline const auto& TapiPostCodeQueryResponse::Properties()
{
    static const auto properties =
        std::tuple{ApiProperty("PostCodes", &TapiPostCodeQueryResponse::PostCodes)};
    return properties;
}
