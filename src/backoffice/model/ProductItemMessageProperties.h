#pragma once

#include "backoffice/model/ProductItemMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiProductItemStockRequestDto::Properties()
{
    using M = TapiProductItemStockRequestDto;
    static const auto properties = std::tuple{
        ApiProperty("GetInternetStock", &M::GetInternetStock),
        ApiProperty("GetExternalIncomingInOrderCount", &M::GetExternalIncomingInOrderCount),
        ApiProperty("AggregateOrderCount", &M::AggregateOrderCount),
        ApiProperty("SubtractLiveSales", &M::SubtractLiveSales),
    };
    return properties;
}

inline const auto& TapiProductItemRequestDto::Properties()
{
    using M = TapiProductItemRequestDto;
    static const auto properties = std::tuple{
        ApiProperty("ProductItemIds", &M::ProductItemIds),
        ApiProperty("Language", &M::Language),
        ApiProperty("ProductItemStockRequest", &M::ProductItemStockRequest),
        ApiProperty("ValidSeasonDateRegular", &M::ValidSeasonDateRegular),
        ApiProperty("ValidSeasonDateInternet", &M::ValidSeasonDateInternet),
        ApiProperty("ValidProductItemCategoryDateRegular", &M::ValidProductItemCategoryDateRegular),
        ApiProperty("ValidProductItemCategoryDateInternet", &M::ValidProductItemCategoryDateInternet),
    };
    return properties;
}

inline const auto& TapiProductItemDto::Properties()
{
    using M = TapiProductItemDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("Name", &M::Name),
        ApiProperty("AvailableInternetStock", &M::AvailableInternetStock),
        ApiProperty("ExternalIncomingInOrderCount", &M::ExternalIncomingInOrderCount),
        ApiProperty("DtoVersion", &M::DtoVersion),
    };
    return properties;
}

inline const auto& TapiProductItemResponseDto::Properties()
{
    using M = TapiProductItemResponseDto;
    static const auto properties = std::tuple{
        ApiProperty("Success", &M::Success),
        ApiProperty("ErrorMessage", &M::ErrorMessage),
        ApiProperty("ProductItems", &M::ProductItems),
    };
    return properties;
}

inline const auto& TapiProductItemDeleteCandidateDto::Properties()
{
    using M = TapiProductItemDeleteCandidateDto;
    static const auto properties = std::tuple{
        ApiProperty("ProductItemId", &M::ProductItemId), ApiProperty("UserId", &M::UserId),
        ApiProperty("InsertedDate", &M::InsertedDate),   ApiProperty("DeletedDate", &M::DeletedDate),
        ApiProperty("Priority", &M::Priority),           ApiProperty("Message", &M::Message),
    };
    return properties;
}

inline const auto& TapiProductItemDeleteCandidatesResponseDto::Properties()
{
    static const auto properties =
        std::tuple{ApiProperty("ProductItemDeleteCandidates",
                               &TapiProductItemDeleteCandidatesResponseDto::ProductItemDeleteCandidates)};
    return properties;
}

inline const auto& TapiProductItemDeleteStatusDto::Properties()
{
    using M = TapiProductItemDeleteStatusDto;
    static const auto properties = std::tuple{
        ApiProperty("ProductItemId", &M::ProductItemId),
        ApiProperty("Message", &M::Message),
        ApiProperty("FailedValidation", &M::FailedValidation),
    };
    return properties;
}

inline const auto& TapiProductItemDeleteStatusResponseDto::Properties()
{
    static const auto properties = std::tuple{ApiProperty(
        "ProductItemDeleteStatuses", &TapiProductItemDeleteStatusResponseDto::ProductItemDeleteStatuses)};
    return properties;
}
