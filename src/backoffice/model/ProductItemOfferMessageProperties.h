#pragma once

#include "backoffice/model/ProductItemOfferMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiProductItemOfferLineDto::Properties()
{
    using M = TapiProductItemOfferLineDto;
    static const auto properties = std::tuple{
        ApiProperty("ProductItemOfferId", &M::ProductItemOfferId),
        ApiProperty("ProductItemId", &M::ProductItemId),
        ApiProperty("Price", &M::Price),
        ApiProperty("InsertDate", &M::InsertDate),
        ApiProperty("InsertUserId", &M::InsertUserId),
        ApiProperty("UpdateDate", &M::UpdateDate),
        ApiProperty("UpdateUserId", &M::UpdateUserId),
        ApiProperty("IsPoster1", &M::IsPoster1),
        ApiProperty("IsPoster2", &M::IsPoster2),
        ApiProperty("CostPrice", &M::CostPrice),
        ApiProperty("PurchaseQuantitySuggestion", &M::PurchaseQuantitySuggestion),
        ApiProperty("DistributionMaxFactor", &M::DistributionMaxFactor),
        ApiProperty("OrdinaryPrice", &M::OrdinaryPrice),
        ApiProperty("MainProductItemGroup", &M::MainProductItemGroup),
        ApiProperty("PlannedProductItemOfferCategoryId", &M::PlannedProductItemOfferCategoryId),
        ApiProperty("FinalProductItemOfferCategoryId", &M::FinalProductItemOfferCategoryId),
        ApiProperty("EstimatedSaleQuantity", &M::EstimatedSaleQuantity),
        ApiProperty("Quantity", &M::Quantity),
        ApiProperty("DistributionMinQuantity", &M::DistributionMinQuantity),
        ApiProperty("PurchaseOrderId", &M::PurchaseOrderId),
        ApiProperty("PageInCatalog", &M::PageInCatalog),
        ApiProperty("DistributionRuleFactor", &M::DistributionRuleFactor),
        ApiProperty("IntroductoryOffer", &M::IntroductoryOffer),
        ApiProperty("CurrencyPrice", &M::CurrencyPrice),
        ApiProperty("FixedDiscountPercentage", &M::FixedDiscountPercentage),
        ApiProperty("IsDynamic", &M::IsDynamic),
    };
    return properties;
}

inline const auto& TapiProductItemOfferInternalCustomerDto::Properties()
{
    using M = TapiProductItemOfferInternalCustomerDto;
    static const auto properties = std::tuple{
        ApiProperty("InternalCustomerId", &M::InternalCustomerId),
        ApiProperty("ProductItemOfferId", &M::ProductItemOfferId),
    };
    return properties;
}

inline const auto& TapiProductItemOfferDto::Properties()
{
    using M = TapiProductItemOfferDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("PriceCateoryId", &M::PriceCateoryId),
        ApiProperty("StartDate", &M::StartDate),
        ApiProperty("EndDate", &M::EndDate),
        ApiProperty("InsertDate", &M::InsertDate),
        ApiProperty("InsertUserId", &M::InsertUserId),
        ApiProperty("UpdateDate", &M::UpdateDate),
        ApiProperty("UpdateUserId", &M::UpdateUserId),
        ApiProperty("Info", &M::Info),
        ApiProperty("Permanent", &M::Permanent),
        ApiProperty("DistributionAdjustStartDate", &M::DistributionAdjustStartDate),
        ApiProperty("DistributionAdjustEndDate", &M::DistributionAdjustEndDate),
        ApiProperty("UpdateProductItemExpired", &M::UpdateProductItemExpired),
        ApiProperty("UpdateProductItemOnLists", &M::UpdateProductItemOnLists),
        ApiProperty("UpdateProductItemCampaign", &M::UpdateProductItemCampaign),
        ApiProperty("UpdateProductItemType", &M::UpdateProductItemType),
        ApiProperty("Period", &M::Period),
        ApiProperty("ProductItemOfferStatusId", &M::ProductItemOfferStatusId),
        ApiProperty("StatisticsUpdateDate", &M::StatisticsUpdateDate),
        ApiProperty("TotalRevenue", &M::TotalRevenue),
        ApiProperty("Name", &M::Name),
        ApiProperty("ProductItemOfferType", &M::ProductItemOfferType),
        ApiProperty("RevenueRequirement", &M::RevenueRequirement),
        ApiProperty("PageCount", &M::PageCount),
        ApiProperty("UseCampaignCode", &M::UseCampaignCode),
        ApiProperty("CalculationAlgorithm", &M::CalculationAlgorithm),
        ApiProperty("UpdatePriceOnPriceChange", &M::UpdatePriceOnPriceChange),
        ApiProperty("FixedDiscountPercentage", &M::FixedDiscountPercentage),
        ApiProperty("IncludeAllDepartments", &M::IncludeAllDepartments),
        ApiProperty("DynamicFilter", &M::DynamicFilter),
        ApiProperty("FixedPrice", &M::FixedPrice),
        ApiProperty("CompetitorAnalysisSourceId", &M::CompetitorAnalysisSourceId),
        ApiProperty("PriceBelowLowestCompetitor", &M::PriceBelowLowestCompetitor),
        ApiProperty("PriceAboveLowestCompetitor", &M::PriceAboveLowestCompetitor),
        ApiProperty("MinimumMargin", &M::MinimumMargin),
        ApiProperty("CompetitorAnalysisActive", &M::CompetitorAnalysisActive),
        ApiProperty("Rounding", &M::Rounding),
        ApiProperty("ExternalLoyaltyProgram", &M::ExternalLoyaltyProgram),
        ApiProperty("ProductItemOfferGroupId", &M::ProductItemOfferGroupId),
        ApiProperty("Lines", &M::Lines),
        ApiProperty("InternalCustomers", &M::InternalCustomers),
    };
    return properties;
}

inline const auto& TapiProductItemOfferQueryResponse::Properties()
{
    using M = TapiProductItemOfferQueryResponse;
    static const auto properties = std::tuple{
        ApiProperty("ProductItemOffers", &M::ProductItemOffers),
        ApiProperty("ErrorMessage", &M::ErrorMessage),
    };
    return properties;
}

inline const auto& TapiProductItemOfferQueryExternalResponse::Properties()
{
    using M = TapiProductItemOfferQueryExternalResponse;
    static const auto properties = std::tuple{
        ApiProperty("ProductItemOffers", &M::ProductItemOffers),
        ApiProperty("ErrorMessage", &M::ErrorMessage),
    };
    return properties;
}

inline const auto& TapiProductItemOfferImportExternalResponse::Properties()
{
    using M = TapiProductItemOfferImportExternalResponse;
    static const auto properties = std::tuple{
        ApiProperty("ProductItemOfferId", &M::ProductItemOfferId),
        ApiProperty("ErrorMessage", &M::ErrorMessage),
    };
    return properties;
}
