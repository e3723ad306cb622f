#pragma once

#include "backoffice/model/ApiMessage.h"

// Which stock figures "Product/GetProductItems" is to give; the four flags always travel, false included.
struct TapiProductItemStockRequestDto final : TapiMessage<TapiProductItemStockRequestDto>
{
    bool GetInternetStock = false;
    bool GetExternalIncomingInOrderCount = false;
    bool AggregateOrderCount = false;
    bool SubtractLiveSales = false;

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiProductItemStockRequestDto>;
using IapiProductItemStockRequestDto = std::shared_ptr<TapiProductItemStockRequestDto>;

// The body of "Product/GetProductItems": the product numbers asked for and the validity dates to apply.
struct TapiProductItemRequestDto final : TapiMessage<TapiProductItemRequestDto>
{
    TapiList<TNullable<QString>> ProductItemIds;
    TNullable<QString> Language;
    IapiProductItemStockRequestDto ProductItemStockRequest;
    TNullable<QDateTime> ValidSeasonDateRegular;
    TNullable<QDateTime> ValidSeasonDateInternet;
    TNullable<QDateTime> ValidProductItemCategoryDateRegular;
    TNullable<QDateTime> ValidProductItemCategoryDateInternet;

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiProductItemRequestDto>;
using IapiProductItemRequestDto = std::shared_ptr<TapiProductItemRequestDto>;

// One product of the reply with its stock figures.
struct TapiProductItemDto final : TapiMessage<TapiProductItemDto>
{
    TNullable<QString> Id; // the product number
    TNullable<QString> Name;
    TNullable<Quantity> AvailableInternetStock;
    TNullable<Quantity> ExternalIncomingInOrderCount;
    TNullable<int> DtoVersion{0};

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiProductItemDto>;
using IapiProductItemDto = std::shared_ptr<TapiProductItemDto>;

// The reply of "Product/GetProductItems"; its products count only when Success is true.
struct TapiProductItemResponseDto final : TapiMessage<TapiProductItemResponseDto>
{
    bool Success = false;
    TNullable<QString> ErrorMessage;
    TapiList<IapiProductItemDto> ProductItems;

    static const auto& Properties()
    {
        using M = TapiProductItemResponseDto;
        static const auto properties = std::tuple{
            ApiProperty("Success", &M::Success),
            ApiProperty("ErrorMessage", &M::ErrorMessage),
            ApiProperty("ProductItems", &M::ProductItems),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiProductItemResponseDto>;
using IapiProductItemResponseDto = std::shared_ptr<TapiProductItemResponseDto>;

// A product that someone marked for deletion in the back office.
struct TapiProductItemDeleteCandidateDto final : TapiMessage<TapiProductItemDeleteCandidateDto>
{
    TNullable<QString> ProductItemId;
    TNullable<QString> UserId;
    QDateTime InsertedDate = ApiDateTime::zero();
    TNullable<QDateTime> DeletedDate;
    TNullable<int> Priority;
    TNullable<QString> Message;

    static const auto& Properties()
    {
        using M = TapiProductItemDeleteCandidateDto;
        static const auto properties = std::tuple{
            ApiProperty("ProductItemId", &M::ProductItemId), ApiProperty("UserId", &M::UserId),
            ApiProperty("InsertedDate", &M::InsertedDate),   ApiProperty("DeletedDate", &M::DeletedDate),
            ApiProperty("Priority", &M::Priority),           ApiProperty("Message", &M::Message),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiProductItemDeleteCandidateDto>;
using IapiProductItemDeleteCandidateDto = std::shared_ptr<TapiProductItemDeleteCandidateDto>;

// The reply of "Product/GetMarkedForDeletion".
struct TapiProductItemDeleteCandidatesResponseDto final
    : TapiMessage<TapiProductItemDeleteCandidatesResponseDto>
{
    TapiList<IapiProductItemDeleteCandidateDto> ProductItemDeleteCandidates;

    static const auto& Properties()
    {
        static const auto properties =
            std::tuple{ApiProperty("ProductItemDeleteCandidates",
                                   &TapiProductItemDeleteCandidatesResponseDto::ProductItemDeleteCandidates)};
        return properties;
    }
};
extern template class TapiMessage<TapiProductItemDeleteCandidatesResponseDto>;
using IapiProductItemDeleteCandidatesResponseDto =
    std::shared_ptr<TapiProductItemDeleteCandidatesResponseDto>;

// What the back office made of one product marked for deletion.
struct TapiProductItemDeleteStatusDto final : TapiMessage<TapiProductItemDeleteStatusDto>
{
    TNullable<QString> ProductItemId;
    TNullable<QString> Message;
    bool FailedValidation = false;

    static const auto& Properties()
    {
        using M = TapiProductItemDeleteStatusDto;
        static const auto properties = std::tuple{
            ApiProperty("ProductItemId", &M::ProductItemId),
            ApiProperty("Message", &M::Message),
            ApiProperty("FailedValidation", &M::FailedValidation),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiProductItemDeleteStatusDto>;
using IapiProductItemDeleteStatusDto = std::shared_ptr<TapiProductItemDeleteStatusDto>;

// The reply of "Product/MarkForDeletion".
struct TapiProductItemDeleteStatusResponseDto final : TapiMessage<TapiProductItemDeleteStatusResponseDto>
{
    TapiList<IapiProductItemDeleteStatusDto> ProductItemDeleteStatuses;

    static const auto& Properties()
    {
        static const auto properties = std::tuple{ApiProperty(
            "ProductItemDeleteStatuses", &TapiProductItemDeleteStatusResponseDto::ProductItemDeleteStatuses)};
        return properties;
    }
};
extern template class TapiMessage<TapiProductItemDeleteStatusResponseDto>;
using IapiProductItemDeleteStatusResponseDto = std::shared_ptr<TapiProductItemDeleteStatusResponseDto>;

// The stock a caller shows and compares with quantities: a product without the figure has none.
Quantity ProductItemAvailableStock(const IapiProductItemDto& item);

// Bodies that the back office defines and the till never fills.
using IapiProductItemDeleteStatusRequestDto =
    std::shared_ptr<TapiOpaqueRequest<struct TapiProductItemDeleteStatusRequestDtoTag>>;
