#pragma once

#include "backoffice/model/ApiMessage.h"

// The body of "Address/QueryPostCode".
struct TapiPostCodeQueryRequest final : TapiMessage<TapiPostCodeQueryRequest>
{
    TNullable<QString> PostCode;
    TNullable<QString> CountryCode;

    static const auto& Properties()
    {
        static const auto properties =
            std::tuple{ApiProperty("PostCode", &TapiPostCodeQueryRequest::PostCode),
                       ApiProperty("CountryCode", &TapiPostCodeQueryRequest::CountryCode)};
        return properties;
    }
};
extern template class TapiMessage<TapiPostCodeQueryRequest>;
using IapiPostCodeQueryRequest = std::shared_ptr<TapiPostCodeQueryRequest>;

// One post code with its post place.
struct TapiPostCodeDto final : TapiMessage<TapiPostCodeDto>
{
    TNullable<QString> PostCode;
    TNullable<QString> PostCity;
    TNullable<QString> CountryCode;

    static const auto& Properties()
    {
        using M = TapiPostCodeDto;
        static const auto properties = std::tuple{
            ApiProperty("PostCode", &M::PostCode),
            ApiProperty("PostCity", &M::PostCity),
            ApiProperty("CountryCode", &M::CountryCode),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiPostCodeDto>;
using IapiPostCodeDto = std::shared_ptr<TapiPostCodeDto>;

// The reply of "Address/QueryPostCode".
struct TapiPostCodeQueryResponse final : TapiMessage<TapiPostCodeQueryResponse>
{
    TapiList<IapiPostCodeDto> PostCodes;

    static const auto& Properties()
    {
        static const auto properties =
            std::tuple{ApiProperty("PostCodes", &TapiPostCodeQueryResponse::PostCodes)};
        return properties;
    }
};
extern template class TapiMessage<TapiPostCodeQueryResponse>;
using IapiPostCodeQueryResponse = std::shared_ptr<TapiPostCodeQueryResponse>;
