#pragma once

#include "backoffice/model/ApiMessage.h"

// One product of an offer.
struct TapiProductItemOfferLineDto final : TapiMessage<TapiProductItemOfferLineDto>
{
    int ProductItemOfferId = 0;
    TNullable<QString> ProductItemId;
    Money Price;
    TNullable<QDateTime> InsertDate;
    TNullable<QString> InsertUserId;
    TNullable<QDateTime> UpdateDate;
    TNullable<QString> UpdateUserId;
    bool IsPoster1 = false;
    bool IsPoster2 = false;
    TNullable<Money> CostPrice;
    TNullable<::Quantity> PurchaseQuantitySuggestion; // the type, not the member below
    TNullable<double> DistributionMaxFactor;
    TNullable<Money> OrdinaryPrice;
    TNullable<QString> MainProductItemGroup;
    TNullable<int> PlannedProductItemOfferCategoryId;
    TNullable<int> FinalProductItemOfferCategoryId;
    TNullable<int> EstimatedSaleQuantity;
    TNullable<int> Quantity;
    TNullable<int> DistributionMinQuantity;
    TNullable<int> PurchaseOrderId;
    TNullable<int> PageInCatalog;
    TNullable<double> DistributionRuleFactor;
    TNullable<int> IntroductoryOffer;
    TNullable<Money> CurrencyPrice;
    TNullable<Percent> FixedDiscountPercentage;
    TNullable<bool> IsDynamic;

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiProductItemOfferLineDto>;
using IapiProductItemOfferLineDto = std::shared_ptr<TapiProductItemOfferLineDto>;

// One internal customer (department) an offer applies to.
struct TapiProductItemOfferInternalCustomerDto final : TapiMessage<TapiProductItemOfferInternalCustomerDto>
{
    int InternalCustomerId = 0;
    int ProductItemOfferId = 0;

    static const auto& Properties()
    {
        using M = TapiProductItemOfferInternalCustomerDto;
        static const auto properties = std::tuple{
            ApiProperty("InternalCustomerId", &M::InternalCustomerId),
            ApiProperty("ProductItemOfferId", &M::ProductItemOfferId),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiProductItemOfferInternalCustomerDto>;
using IapiProductItemOfferInternalCustomerDto = std::shared_ptr<TapiProductItemOfferInternalCustomerDto>;

// One offer of the back office. "PriceCateoryId" is spelt so on the wire.
struct TapiProductItemOfferDto final : TapiMessage<TapiProductItemOfferDto>
{
    int Id = 0;
    int PriceCateoryId = 0;
    TNullable<QDateTime> StartDate;
    TNullable<QDateTime> EndDate;
    TNullable<QDateTime> InsertDate;
    TNullable<QString> InsertUserId;
    TNullable<QDateTime> UpdateDate;
    TNullable<QString> UpdateUserId;
    TNullable<QString> Info;
    bool Permanent = false;
    TNullable<QDateTime> DistributionAdjustStartDate;
    TNullable<QDateTime> DistributionAdjustEndDate;
    TNullable<int> UpdateProductItemExpired;
    TNullable<int> UpdateProductItemOnLists;
    TNullable<int> UpdateProductItemCampaign;
    TNullable<int> UpdateProductItemType;
    TNullable<QString> Period;
    int ProductItemOfferStatusId = 0;
    TNullable<QDateTime> StatisticsUpdateDate;
    TNullable<Money> TotalRevenue;
    TNullable<QString> Name;
    int ProductItemOfferType = 0;
    TNullable<int> RevenueRequirement;
    TNullable<int> PageCount;
    bool UseCampaignCode = false;
    TNullable<int> CalculationAlgorithm;
    TNullable<bool> UpdatePriceOnPriceChange;
    TNullable<Percent> FixedDiscountPercentage;
    TNullable<bool> IncludeAllDepartments;
    TNullable<QString> DynamicFilter;
    TNullable<Money> FixedPrice;
    TNullable<int> CompetitorAnalysisSourceId;
    TNullable<Money> PriceBelowLowestCompetitor;
    TNullable<Money> PriceAboveLowestCompetitor;
    TNullable<Percent> MinimumMargin;
    TNullable<bool> CompetitorAnalysisActive;
    TNullable<int> Rounding;
    TNullable<bool> ExternalLoyaltyProgram;
    TNullable<int> ProductItemOfferGroupId;
    TapiList<IapiProductItemOfferLineDto> Lines;
    TapiList<IapiProductItemOfferInternalCustomerDto> InternalCustomers;

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiProductItemOfferDto>;
using IapiProductItemOfferDto = std::shared_ptr<TapiProductItemOfferDto>;

// The reply of "ProductItemOffer/Query".
struct TapiProductItemOfferQueryResponse final : TapiMessage<TapiProductItemOfferQueryResponse>
{
    TapiList<IapiProductItemOfferDto> ProductItemOffers;
    TNullable<QString> ErrorMessage;

    static const auto& Properties()
    {
        using M = TapiProductItemOfferQueryResponse;
        static const auto properties = std::tuple{
            ApiProperty("ProductItemOffers", &M::ProductItemOffers),
            ApiProperty("ErrorMessage", &M::ErrorMessage),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiProductItemOfferQueryResponse>;
using IapiProductItemOfferQueryResponse = std::shared_ptr<TapiProductItemOfferQueryResponse>;

// The reply of "ProductItemOffer/QueryExternal": offers of an outside source.
struct TapiProductItemOfferQueryExternalResponse final
    : TapiMessage<TapiProductItemOfferQueryExternalResponse>
{
    TapiList<IapiProductItemOfferDto> ProductItemOffers;
    TNullable<QString> ErrorMessage;

    static const auto& Properties()
    {
        using M = TapiProductItemOfferQueryExternalResponse;
        static const auto properties = std::tuple{
            ApiProperty("ProductItemOffers", &M::ProductItemOffers),
            ApiProperty("ErrorMessage", &M::ErrorMessage),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiProductItemOfferQueryExternalResponse>;
using IapiProductItemOfferQueryExternalResponse = std::shared_ptr<TapiProductItemOfferQueryExternalResponse>;

// The reply of "ProductItemOffer/ImportExternal": the id of the imported offer.
struct TapiProductItemOfferImportExternalResponse final
    : TapiMessage<TapiProductItemOfferImportExternalResponse>
{
    int ProductItemOfferId = 0;
    TNullable<QString> ErrorMessage;

    static const auto& Properties()
    {
        using M = TapiProductItemOfferImportExternalResponse;
        static const auto properties = std::tuple{
            ApiProperty("ProductItemOfferId", &M::ProductItemOfferId),
            ApiProperty("ErrorMessage", &M::ErrorMessage),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiProductItemOfferImportExternalResponse>;
using IapiProductItemOfferImportExternalResponse =
    std::shared_ptr<TapiProductItemOfferImportExternalResponse>;

// Bodies that the back office defines and the till never fills.
using IapiProductItemOfferQueryRequest =
    std::shared_ptr<TapiOpaqueRequest<struct TapiProductItemOfferQueryRequestTag>>;
using IapiProductItemOfferQueryExternalRequest =
    std::shared_ptr<TapiOpaqueRequest<struct TapiProductItemOfferQueryExternalRequestTag>>;
using IapiProductItemOfferImportExternalRequest =
    std::shared_ptr<TapiOpaqueRequest<struct TapiProductItemOfferImportExternalRequestTag>>;
