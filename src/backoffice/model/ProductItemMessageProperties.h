/*
 * Pairs the wire name of each field in the product messages with a pointer to the member that
 * holds it. VisitProperties is static and passes member pointers, not values, so one list can
 * serve both reading and writing; the visitor applies the pointer to an object of its own. A
 * nested message is handed over as the one field that holds it, and its own fields come from its
 * own list.
 */
#pragma once

#include "backoffice/model/ProductItemMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiProductItemStockRequestDto::VisitProperties(Visit&& visit)
{
    using M = TapiProductItemStockRequestDto;
    // The names are string literals that the compiler does not compare with the members, so
    // renaming a member leaves its wire name as it was.
    visit("GetInternetStock", &M::GetInternetStock);
    visit("GetExternalIncomingInOrderCount", &M::GetExternalIncomingInOrderCount);
    visit("AggregateOrderCount", &M::AggregateOrderCount);
    visit("SubtractLiveSales", &M::SubtractLiveSales);
}

template <class Visit> void TapiProductItemRequestDto::VisitProperties(Visit&& visit)
{
    using M = TapiProductItemRequestDto;
    visit("ProductItemIds", &M::ProductItemIds);
    visit("Language", &M::Language);
    // The member is a shared pointer that starts empty, so the flags object has to be created
    // before a flag in it can be set.
    visit("ProductItemStockRequest", &M::ProductItemStockRequest);
    visit("ValidSeasonDateRegular", &M::ValidSeasonDateRegular);
    visit("ValidSeasonDateInternet", &M::ValidSeasonDateInternet);
    visit("ValidProductItemCategoryDateRegular", &M::ValidProductItemCategoryDateRegular);
    visit("ValidProductItemCategoryDateInternet", &M::ValidProductItemCategoryDateInternet);
}

template <class Visit> void TapiProductItemDto::VisitProperties(Visit&& visit)
{
    using M = TapiProductItemDto;
    visit("Id", &M::Id);
    visit("Name", &M::Name);
    // A nullable quantity, which keeps a missing figure distinct from a stock of zero;
    // ProductItemAvailableStock folds the two together.
    visit("AvailableInternetStock", &M::AvailableInternetStock);
    visit("ExternalIncomingInOrderCount", &M::ExternalIncomingInOrderCount);
    visit("DtoVersion", &M::DtoVersion);
}

template <class Visit> void TapiProductItemResponseDto::VisitProperties(Visit&& visit)
{
    using M = TapiProductItemResponseDto;
    visit("Success", &M::Success);
    visit("ErrorMessage", &M::ErrorMessage);
    visit("ProductItems", &M::ProductItems);
}

template <class Visit> void TapiProductItemDeleteCandidateDto::VisitProperties(Visit&& visit)
{
    using M = TapiProductItemDeleteCandidateDto;
    visit("ProductItemId", &M::ProductItemId);
    visit("UserId", &M::UserId);
    // A plain date that starts as ApiDateTime::zero(), unlike DeletedDate below, which can be
    // null.
    visit("InsertedDate", &M::InsertedDate);
    visit("DeletedDate", &M::DeletedDate);
    visit("Priority", &M::Priority);
    visit("Message", &M::Message);
}

template <class Visit> void TapiProductItemDeleteCandidatesResponseDto::VisitProperties(Visit&& visit)
{
    using M = TapiProductItemDeleteCandidatesResponseDto;
    visit("ProductItemDeleteCandidates", &M::ProductItemDeleteCandidates);
}

template <class Visit> void TapiProductItemDeleteStatusDto::VisitProperties(Visit&& visit)
{
    using M = TapiProductItemDeleteStatusDto;
    visit("ProductItemId", &M::ProductItemId);
    visit("Message", &M::Message);
    visit("FailedValidation", &M::FailedValidation);
}

template <class Visit> void TapiProductItemDeleteStatusResponseDto::VisitProperties(Visit&& visit)
{
    using M = TapiProductItemDeleteStatusResponseDto;
    visit("ProductItemDeleteStatuses", &M::ProductItemDeleteStatuses);
}
