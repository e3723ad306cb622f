/*
 * Models offers from a whole reply down to single products: a query reply holds offers, and an
 * offer holds its lines and internal customers. Each message passes itself to its TapiMessage
 * base, which gives the base the derived type and so its static field list. TNullable fields can
 * show that a value is absent, while plain ints and bools start at 0 or false and cannot. Children
 * are held by shared_ptr, so keeping a line keeps that line alive but not its offer. A member
 * added here also needs an entry in ProductItemOfferMessageProperties.h to be visited.
 */
#pragma once

#include "backoffice/model/ApiMessage.h"

// One product of an offer.
struct TapiProductItemOfferLineDto final : TapiMessage<TapiProductItemOfferLineDto>
{
    // The line names its offer by number and has no pointer back to it; nothing here keeps this
    // number in step with the Id of the offer that holds the line.
    int ProductItemOfferId = 0;
    TNullable<QString> ProductItemId;
    // Not nullable, so a price that was left out cannot be told from a default Money.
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
    // Inside this struct the bare name Quantity means this int member and hides the global type,
    // which is why a field of that type has to be declared with ::Quantity.
    TNullable<int> Quantity;
    TNullable<int> DistributionMinQuantity;
    TNullable<int> PurchaseOrderId;
    TNullable<int> PageInCatalog;
    TNullable<double> DistributionRuleFactor;
    // Held as a number though the name reads like a flag; nothing here limits it to 0 and 1.
    TNullable<int> IntroductoryOffer;
    TNullable<Money> CurrencyPrice;
    TNullable<Percent> FixedDiscountPercentage;
    TNullable<bool> IsDynamic;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductItemOfferLineDto>;
using IapiProductItemOfferLineDto = std::shared_ptr<TapiProductItemOfferLineDto>;

// One internal customer (department) an offer applies to.
struct TapiProductItemOfferInternalCustomerDto final : TapiMessage<TapiProductItemOfferInternalCustomerDto>
{
    int InternalCustomerId = 0;
    int ProductItemOfferId = 0;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductItemOfferInternalCustomerDto>;
using IapiProductItemOfferInternalCustomerDto = std::shared_ptr<TapiProductItemOfferInternalCustomerDto>;

// One offer of the back office. "PriceCateoryId" is spelt so on the wire.
struct TapiProductItemOfferDto final : TapiMessage<TapiProductItemOfferDto>
{
    int Id = 0;
    int PriceCateoryId = 0;
    // Either end can be null, so a period has four possible forms: both dates, only a start, only
    // an end, or neither.
    TNullable<QDateTime> StartDate;
    TNullable<QDateTime> EndDate;
    TNullable<QDateTime> InsertDate;
    TNullable<QString> InsertUserId;
    TNullable<QDateTime> UpdateDate;
    TNullable<QString> UpdateUserId;
    TNullable<QString> Info;
    // Independent of the dates above: the type lets a permanent offer carry an EndDate as well.
    bool Permanent = false;
    TNullable<QDateTime> DistributionAdjustStartDate;
    TNullable<QDateTime> DistributionAdjustEndDate;
    // This and the next three are nullable ints and not bools, so null, 0 and other numbers stay
    // distinct.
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
    // A line has a nullable percentage of the same name, so the two can differ; nothing in these
    // types says which one counts.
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

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductItemOfferDto>;
using IapiProductItemOfferDto = std::shared_ptr<TapiProductItemOfferDto>;

// The reply of "ProductItemOffer/Query".
struct TapiProductItemOfferQueryResponse final : TapiMessage<TapiProductItemOfferQueryResponse>
{
    TapiList<IapiProductItemOfferDto> ProductItemOffers;
    // Unlike TapiProductItemResponseDto, this reply has no Success flag, so this text is the one
    // field here that can report a failure. A null text and an empty text are different values.
    TNullable<QString> ErrorMessage;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductItemOfferQueryResponse>;
using IapiProductItemOfferQueryResponse = std::shared_ptr<TapiProductItemOfferQueryResponse>;

// The reply of "ProductItemOffer/QueryExternal": offers of an outside source.
struct TapiProductItemOfferQueryExternalResponse final
    : TapiMessage<TapiProductItemOfferQueryExternalResponse>
{
    TapiList<IapiProductItemOfferDto> ProductItemOffers;
    TNullable<QString> ErrorMessage;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductItemOfferQueryExternalResponse>;
using IapiProductItemOfferQueryExternalResponse = std::shared_ptr<TapiProductItemOfferQueryExternalResponse>;

// The reply of "ProductItemOffer/ImportExternal": the id of the imported offer.
struct TapiProductItemOfferImportExternalResponse final
    : TapiMessage<TapiProductItemOfferImportExternalResponse>
{
    // Stays 0 until it is set. The type does not make the id and ErrorMessage exclude each other,
    // so look at both.
    int ProductItemOfferId = 0;
    TNullable<QString> ErrorMessage;

    template <class Visit> static void VisitProperties(Visit&& visit);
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
