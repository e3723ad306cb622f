/*
 * Passes the fields of the offer messages to a visitor one by one in a fixed order, as pairs of
 * wire name and member pointer. The messages nest: a query reply holds offers, and an offer holds
 * lines and internal customers, so a visitor that walks a whole reply goes from list to list
 * through the element types. It must accept many member types, from plain int to nullable Money
 * and lists of shared pointers, which takes a generic call operator or a set of overloads.
 */
#pragma once

#include "backoffice/model/ProductItemOfferMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiProductItemOfferLineDto::VisitProperties(Visit&& visit)
{
    using M = TapiProductItemOfferLineDto;
    // The visitor is called as the same named object each time and is not forwarded, so it may
    // carry state from one field to the next.
    visit("ProductItemOfferId", &M::ProductItemOfferId);
    visit("ProductItemId", &M::ProductItemId);
    // Price is plain Money while CostPrice, OrdinaryPrice and CurrencyPrice below are nullable, so
    // a visitor has to take both forms.
    visit("Price", &M::Price);
    visit("InsertDate", &M::InsertDate);
    visit("InsertUserId", &M::InsertUserId);
    visit("UpdateDate", &M::UpdateDate);
    visit("UpdateUserId", &M::UpdateUserId);
    visit("IsPoster1", &M::IsPoster1);
    visit("IsPoster2", &M::IsPoster2);
    visit("CostPrice", &M::CostPrice);
    visit("PurchaseQuantitySuggestion", &M::PurchaseQuantitySuggestion);
    visit("DistributionMaxFactor", &M::DistributionMaxFactor);
    visit("OrdinaryPrice", &M::OrdinaryPrice);
    visit("MainProductItemGroup", &M::MainProductItemGroup);
    visit("PlannedProductItemOfferCategoryId", &M::PlannedProductItemOfferCategoryId);
    visit("FinalProductItemOfferCategoryId", &M::FinalProductItemOfferCategoryId);
    visit("EstimatedSaleQuantity", &M::EstimatedSaleQuantity);
    // This points to a nullable int member and not to a value of the Quantity type, which
    // PurchaseQuantitySuggestion above uses.
    visit("Quantity", &M::Quantity);
    visit("DistributionMinQuantity", &M::DistributionMinQuantity);
    visit("PurchaseOrderId", &M::PurchaseOrderId);
    visit("PageInCatalog", &M::PageInCatalog);
    visit("DistributionRuleFactor", &M::DistributionRuleFactor);
    visit("IntroductoryOffer", &M::IntroductoryOffer);
    visit("CurrencyPrice", &M::CurrencyPrice);
    visit("FixedDiscountPercentage", &M::FixedDiscountPercentage);
    visit("IsDynamic", &M::IsDynamic);
}

template <class Visit> void TapiProductItemOfferInternalCustomerDto::VisitProperties(Visit&& visit)
{
    using M = TapiProductItemOfferInternalCustomerDto;
    visit("InternalCustomerId", &M::InternalCustomerId);
    // The offer's number travels in this record too, although the offer already carries the record
    // in its InternalCustomers.
    visit("ProductItemOfferId", &M::ProductItemOfferId);
}

template <class Visit> void TapiProductItemOfferDto::VisitProperties(Visit&& visit)
{
    using M = TapiProductItemOfferDto;
    visit("Id", &M::Id);
    // The string is what goes on the wire, so correcting its spelling would name a different
    // field; the member's spelling matters only inside the program.
    visit("PriceCateoryId", &M::PriceCateoryId);
    visit("StartDate", &M::StartDate);
    visit("EndDate", &M::EndDate);
    visit("InsertDate", &M::InsertDate);
    visit("InsertUserId", &M::InsertUserId);
    visit("UpdateDate", &M::UpdateDate);
    visit("UpdateUserId", &M::UpdateUserId);
    visit("Info", &M::Info);
    visit("Permanent", &M::Permanent);
    visit("DistributionAdjustStartDate", &M::DistributionAdjustStartDate);
    visit("DistributionAdjustEndDate", &M::DistributionAdjustEndDate);
    visit("UpdateProductItemExpired", &M::UpdateProductItemExpired);
    visit("UpdateProductItemOnLists", &M::UpdateProductItemOnLists);
    visit("UpdateProductItemCampaign", &M::UpdateProductItemCampaign);
    visit("UpdateProductItemType", &M::UpdateProductItemType);
    visit("Period", &M::Period);
    visit("ProductItemOfferStatusId", &M::ProductItemOfferStatusId);
    visit("StatisticsUpdateDate", &M::StatisticsUpdateDate);
    visit("TotalRevenue", &M::TotalRevenue);
    visit("Name", &M::Name);
    visit("ProductItemOfferType", &M::ProductItemOfferType);
    visit("RevenueRequirement", &M::RevenueRequirement);
    visit("PageCount", &M::PageCount);
    visit("UseCampaignCode", &M::UseCampaignCode);
    visit("CalculationAlgorithm", &M::CalculationAlgorithm);
    visit("UpdatePriceOnPriceChange", &M::UpdatePriceOnPriceChange);
    visit("FixedDiscountPercentage", &M::FixedDiscountPercentage);
    visit("IncludeAllDepartments", &M::IncludeAllDepartments);
    visit("DynamicFilter", &M::DynamicFilter);
    visit("FixedPrice", &M::FixedPrice);
    visit("CompetitorAnalysisSourceId", &M::CompetitorAnalysisSourceId);
    visit("PriceBelowLowestCompetitor", &M::PriceBelowLowestCompetitor);
    visit("PriceAboveLowestCompetitor", &M::PriceAboveLowestCompetitor);
    visit("MinimumMargin", &M::MinimumMargin);
    visit("CompetitorAnalysisActive", &M::CompetitorAnalysisActive);
    visit("Rounding", &M::Rounding);
    visit("ExternalLoyaltyProgram", &M::ExternalLoyaltyProgram);
    visit("ProductItemOfferGroupId", &M::ProductItemOfferGroupId);
    // The elements are shared pointers to messages with field lists of their own above, so
    // handling this field means following each pointer and visiting that type in turn.
    visit("Lines", &M::Lines);
    visit("InternalCustomers", &M::InternalCustomers);
}

template <class Visit> void TapiProductItemOfferQueryResponse::VisitProperties(Visit&& visit)
{
    using M = TapiProductItemOfferQueryResponse;
    visit("ProductItemOffers", &M::ProductItemOffers);
    visit("ErrorMessage", &M::ErrorMessage);
}

template <class Visit> void TapiProductItemOfferQueryExternalResponse::VisitProperties(Visit&& visit)
{
    using M = TapiProductItemOfferQueryExternalResponse;
    // The names and types match those of the plain query reply, yet this is a separate list, so a
    // field added to one has to be added to the other by hand.
    visit("ProductItemOffers", &M::ProductItemOffers);
    visit("ErrorMessage", &M::ErrorMessage);
}

template <class Visit> void TapiProductItemOfferImportExternalResponse::VisitProperties(Visit&& visit)
{
    using M = TapiProductItemOfferImportExternalResponse;
    // A plain int that starts at 0, so the id by itself cannot tell an unset value from a real 0.
    visit("ProductItemOfferId", &M::ProductItemOfferId);
    visit("ErrorMessage", &M::ErrorMessage);
}
