#pragma once

#include "backoffice/model/ApiMessage.h"

// Which stock figures "Product/GetProductItems" is to give; the four flags always travel, false included.
struct TapiProductItemStockRequestDto final : TapiMessage<TapiProductItemStockRequestDto>
{
    bool GetInternetStock = false;
    bool GetExternalIncomingInOrderCount = false;
    bool AggregateOrderCount = false;
    bool SubtractLiveSales = false;

    template <class Visit> static void VisitProperties(Visit&& visit);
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

    template <class Visit> static void VisitProperties(Visit&& visit);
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

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductItemDto>;
using IapiProductItemDto = std::shared_ptr<TapiProductItemDto>;

// The reply of "Product/GetProductItems"; its products count only when Success is true.
struct TapiProductItemResponseDto final : TapiMessage<TapiProductItemResponseDto>
{
    bool Success = false;
    TNullable<QString> ErrorMessage;
    TapiList<IapiProductItemDto> ProductItems;

    template <class Visit> static void VisitProperties(Visit&& visit);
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

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductItemDeleteCandidateDto>;
using IapiProductItemDeleteCandidateDto = std::shared_ptr<TapiProductItemDeleteCandidateDto>;

// The reply of "Product/GetMarkedForDeletion".
struct TapiProductItemDeleteCandidatesResponseDto final
    : TapiMessage<TapiProductItemDeleteCandidatesResponseDto>
{
    TapiList<IapiProductItemDeleteCandidateDto> ProductItemDeleteCandidates;

    template <class Visit> static void VisitProperties(Visit&& visit);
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

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductItemDeleteStatusDto>;
using IapiProductItemDeleteStatusDto = std::shared_ptr<TapiProductItemDeleteStatusDto>;

// The reply of "Product/MarkForDeletion".
struct TapiProductItemDeleteStatusResponseDto final : TapiMessage<TapiProductItemDeleteStatusResponseDto>
{
    TapiList<IapiProductItemDeleteStatusDto> ProductItemDeleteStatuses;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductItemDeleteStatusResponseDto>;
using IapiProductItemDeleteStatusResponseDto = std::shared_ptr<TapiProductItemDeleteStatusResponseDto>;

// The stock a caller shows and compares with quantities: a product without the figure has none.
Quantity ProductItemAvailableStock(const IapiProductItemDto& item);

// Bodies that the back office defines and the till never fills.
using IapiProductItemDeleteStatusRequestDto =
    std::shared_ptr<TapiOpaqueRequest<struct TapiProductItemDeleteStatusRequestDtoTag>>;
