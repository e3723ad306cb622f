/*
 * Holds a product item record and its aliases as flat data, described to a visitor by static field
 * lists. Optional values are TNullable; the plain numbers and flags start at 0 or false, so they
 * cannot show that a value was absent. Neither struct points to the other: an alias refers to its
 * product by id.
 */
#pragma once

#include "backoffice/model/ApiMessage.h"

// The back office's full record of a product item, carried unread inside a discrepancy's order line.
struct TapiProductItemCrud final : TapiMessage<TapiProductItemCrud>
{
    TNullable<QString> Id;
    TNullable<QString> PaymentOptionId;
    // Unlike the nullable string ids around it, this one cannot be null; 0 is its start value.
    int SupplierId = 0;
    TNullable<QString> ShippingOptionId;
    TNullable<QString> CurrencyId;
    TNullable<QString> ProductItemGroupId;
    TNullable<QString> ProductId;
    TNullable<QString> CountryId;
    TNullable<QString> ReplaceId;
    TNullable<QString> AlternativeEAN;
    TNullable<QString> Name;
    TNullable<QString> Info1;
    TNullable<QString> Info2;
    bool Expired = false;
    TNullable<QString> UnitName;
    bool PrintPriceTag = false;
    TNullable<int> CatalogPageNumber;
    // Nothing checks these limits against each other: a MinStock of 10 beside a MaxStock of 5 is
    // held as it stands.
    int MinStock = 0;
    int MaxStock = 0;
    int MaxStockMainWarehouse = 0;
    int MinStockMainWarehouse = 0;
    Money PurchaseOrderPrice;
    TNullable<QDateTime> LastGoodsReceivalDate;
    TNullable<QDateTime> LastSaleDate;
    Percent CustomsDutyPercentage;
    Money CostPrice;
    bool SendToPOS = false;
    bool IncludeInLists = false;
    TNullable<QString> ProcessingSupplier;
    Money ProcessingPrice;
    TNullable<QString> InsertUserId;
    TNullable<QDateTime> InsertDate;
    TNullable<QString> UpdateUserId;
    TNullable<QDateTime> UpdateDate;
    TNullable<QDateTime> FirstGoodsReceivalDate;
    bool PromptForSerialNumber = false;
    bool ExternalWarehouse = false;
    double DistributionPackQuantity = 0.0;
    double WeightInGrams = 0.0;
    // An int, although SellOnInternet further down is a nullable bool; do not assume that 0 and 1
    // are the only values.
    int DisplayOnInternet = 0;
    int Campaign = 0;
    Money MiscCost;
    double M3PerUnit = 0.0;
    TNullable<QString> CollectionName;
    int Type_ = 0;
    TNullable<QString> CustomsTariffCode;
    TNullable<double> FixedContributionMarginRatio;
    TNullable<QString> CustomsTariffCode2;
    Money QuotaCost;
    double CostPriceFactor = 0.0;
    TNullable<int> ProductItemFeeId;
    TNullable<int> ProductItemCategoryId;
    TNullable<int> PriceGroupId;
    int TakeAway = 0;
    TNullable<int> LeadTime;
    TNullable<int> ManufacturerId;
    TNullable<QString> Info3;
    TNullable<int> InitialDistributionQuantity;
    TNullable<double> MinPurchasingQty;
    TNullable<bool> Expiring;
    TNullable<QDateTime> DistributionStartDate;
    TNullable<QDateTime> FirstDistributionDate;
    TNullable<QDateTime> LastDistributionDate;
    TNullable<int> ProductItemTrademarkId;
    // Whole percent only, so 12.5 cannot be held here; CustomsDutyPercentage above uses the
    // Percent type instead.
    TNullable<int> MaxDiscountPercentage;
    TNullable<int> SortingValue;
    TNullable<int> BatchNumber;
    TNullable<double> UnitQuantity;
    double CartonQuantity = 0.0;
    TNullable<double> SalesPriceMarkup;
    TNullable<QDateTime> DisplayAsOnSaleFromDate;
    TNullable<QString> Poster;
    TNullable<QString> SalesText;
    TNullable<QString> MaintenanceText;
    TNullable<int> MainInternetCategoryId;
    // Null, false and true are three states, so code that looks for products not deleted has to
    // decide what null means.
    TNullable<bool> Deleted;
    TNullable<QString> InternetTitle;
    TNullable<QString> InternetDescription;
    TNullable<QString> InternetURL;
    TNullable<bool> SellOnInternet;
    TNullable<QString> InfoToSupplier;
    TNullable<Money> WeightedCostPrice;
    TNullable<int> SeasonId;
    TNullable<int> StyleId;
    TNullable<QDateTime> InternetDistributionFromDate;
    TNullable<QDateTime> LastApprovedSentDate;
    TNullable<int> PriceRoleId;
    TNullable<double> PreviousGoodsReceivalCurrencyRate;
    bool Autostore = false;
    bool WithoutStock = false;
    TNullable<bool> HasExpiryDate;
    TNullable<int> RoundingQuantity;
    TNullable<QString> OriginalSizeIdPart;
    TNullable<QString> OriginalColorIdPart;
    TNullable<QString> ContentDeclaration;
    TNullable<bool> CalculatedStock;
    TNullable<bool> OverrideCalculatedCostPrice;
    bool IsStackable = false;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
// Keeps source files that include this header from instantiating the base's non-inline members for
// this type; they link to the copy made in ProductItemRecordMessages.cpp. A new message needs both
// lines, since without the one there its uses would fail at link time.
extern template class TapiMessage<TapiProductItemCrud>;
using IapiProductItemCrud = std::shared_ptr<TapiProductItemCrud>;

// One alias of a product item, carried unread beside it.
struct TapiProductItemAliasCrud final : TapiMessage<TapiProductItemAliasCrud>
{
    // The link to the product is this value and not a pointer, so it can be null and nothing here
    // checks that the product exists.
    TNullable<QString> ProductItemId;
    TNullable<QString> Id;
    TNullable<QString> AliasType;
    TNullable<QString> UpdateUserId;
    TNullable<QDateTime> UpdateDate;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductItemAliasCrud>;
using IapiProductItemAliasCrud = std::shared_ptr<TapiProductItemAliasCrud>;
