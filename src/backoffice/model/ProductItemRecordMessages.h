#pragma once

#include "backoffice/model/ApiMessage.h"

// The back office's full record of a product item, carried unread inside a discrepancy's order line.
struct TapiProductItemCrud final : TapiMessage<TapiProductItemCrud>
{
    TNullable<QString> Id;
    TNullable<QString> PaymentOptionId;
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

    static const auto& Properties()
    {
        using M = TapiProductItemCrud;
        static const auto properties = std::tuple{
            ApiProperty("Id", &M::Id),
            ApiProperty("PaymentOptionId", &M::PaymentOptionId),
            ApiProperty("SupplierId", &M::SupplierId),
            ApiProperty("ShippingOptionId", &M::ShippingOptionId),
            ApiProperty("CurrencyId", &M::CurrencyId),
            ApiProperty("ProductItemGroupId", &M::ProductItemGroupId),
            ApiProperty("ProductId", &M::ProductId),
            ApiProperty("CountryId", &M::CountryId),
            ApiProperty("ReplaceId", &M::ReplaceId),
            ApiProperty("AlternativeEAN", &M::AlternativeEAN),
            ApiProperty("Name", &M::Name),
            ApiProperty("Info1", &M::Info1),
            ApiProperty("Info2", &M::Info2),
            ApiProperty("Expired", &M::Expired),
            ApiProperty("UnitName", &M::UnitName),
            ApiProperty("PrintPriceTag", &M::PrintPriceTag),
            ApiProperty("CatalogPageNumber", &M::CatalogPageNumber),
            ApiProperty("MinStock", &M::MinStock),
            ApiProperty("MaxStock", &M::MaxStock),
            ApiProperty("MaxStockMainWarehouse", &M::MaxStockMainWarehouse),
            ApiProperty("MinStockMainWarehouse", &M::MinStockMainWarehouse),
            ApiProperty("PurchaseOrderPrice", &M::PurchaseOrderPrice),
            ApiProperty("LastGoodsReceivalDate", &M::LastGoodsReceivalDate),
            ApiProperty("LastSaleDate", &M::LastSaleDate),
            ApiProperty("CustomsDutyPercentage", &M::CustomsDutyPercentage),
            ApiProperty("CostPrice", &M::CostPrice),
            ApiProperty("SendToPOS", &M::SendToPOS),
            ApiProperty("IncludeInLists", &M::IncludeInLists),
            ApiProperty("ProcessingSupplier", &M::ProcessingSupplier),
            ApiProperty("ProcessingPrice", &M::ProcessingPrice),
            ApiProperty("InsertUserId", &M::InsertUserId),
            ApiProperty("InsertDate", &M::InsertDate),
            ApiProperty("UpdateUserId", &M::UpdateUserId),
            ApiProperty("UpdateDate", &M::UpdateDate),
            ApiProperty("FirstGoodsReceivalDate", &M::FirstGoodsReceivalDate),
            ApiProperty("PromptForSerialNumber", &M::PromptForSerialNumber),
            ApiProperty("ExternalWarehouse", &M::ExternalWarehouse),
            ApiProperty("DistributionPackQuantity", &M::DistributionPackQuantity),
            ApiProperty("WeightInGrams", &M::WeightInGrams),
            ApiProperty("DisplayOnInternet", &M::DisplayOnInternet),
            ApiProperty("Campaign", &M::Campaign),
            ApiProperty("MiscCost", &M::MiscCost),
            ApiProperty("M3PerUnit", &M::M3PerUnit),
            ApiProperty("CollectionName", &M::CollectionName),
            ApiProperty("Type_", &M::Type_),
            ApiProperty("CustomsTariffCode", &M::CustomsTariffCode),
            ApiProperty("FixedContributionMarginRatio", &M::FixedContributionMarginRatio),
            ApiProperty("CustomsTariffCode2", &M::CustomsTariffCode2),
            ApiProperty("QuotaCost", &M::QuotaCost),
            ApiProperty("CostPriceFactor", &M::CostPriceFactor),
            ApiProperty("ProductItemFeeId", &M::ProductItemFeeId),
            ApiProperty("ProductItemCategoryId", &M::ProductItemCategoryId),
            ApiProperty("PriceGroupId", &M::PriceGroupId),
            ApiProperty("TakeAway", &M::TakeAway),
            ApiProperty("LeadTime", &M::LeadTime),
            ApiProperty("ManufacturerId", &M::ManufacturerId),
            ApiProperty("Info3", &M::Info3),
            ApiProperty("InitialDistributionQuantity", &M::InitialDistributionQuantity),
            ApiProperty("MinPurchasingQty", &M::MinPurchasingQty),
            ApiProperty("Expiring", &M::Expiring),
            ApiProperty("DistributionStartDate", &M::DistributionStartDate),
            ApiProperty("FirstDistributionDate", &M::FirstDistributionDate),
            ApiProperty("LastDistributionDate", &M::LastDistributionDate),
            ApiProperty("ProductItemTrademarkId", &M::ProductItemTrademarkId),
            ApiProperty("MaxDiscountPercentage", &M::MaxDiscountPercentage),
            ApiProperty("SortingValue", &M::SortingValue),
            ApiProperty("BatchNumber", &M::BatchNumber),
            ApiProperty("UnitQuantity", &M::UnitQuantity),
            ApiProperty("CartonQuantity", &M::CartonQuantity),
            ApiProperty("SalesPriceMarkup", &M::SalesPriceMarkup),
            ApiProperty("DisplayAsOnSaleFromDate", &M::DisplayAsOnSaleFromDate),
            ApiProperty("Poster", &M::Poster),
            ApiProperty("SalesText", &M::SalesText),
            ApiProperty("MaintenanceText", &M::MaintenanceText),
            ApiProperty("MainInternetCategoryId", &M::MainInternetCategoryId),
            ApiProperty("Deleted", &M::Deleted),
            ApiProperty("InternetTitle", &M::InternetTitle),
            ApiProperty("InternetDescription", &M::InternetDescription),
            ApiProperty("InternetURL", &M::InternetURL),
            ApiProperty("SellOnInternet", &M::SellOnInternet),
            ApiProperty("InfoToSupplier", &M::InfoToSupplier),
            ApiProperty("WeightedCostPrice", &M::WeightedCostPrice),
            ApiProperty("SeasonId", &M::SeasonId),
            ApiProperty("StyleId", &M::StyleId),
            ApiProperty("InternetDistributionFromDate", &M::InternetDistributionFromDate),
            ApiProperty("LastApprovedSentDate", &M::LastApprovedSentDate),
            ApiProperty("PriceRoleId", &M::PriceRoleId),
            ApiProperty("PreviousGoodsReceivalCurrencyRate", &M::PreviousGoodsReceivalCurrencyRate),
            ApiProperty("Autostore", &M::Autostore),
            ApiProperty("WithoutStock", &M::WithoutStock),
            ApiProperty("HasExpiryDate", &M::HasExpiryDate),
            ApiProperty("RoundingQuantity", &M::RoundingQuantity),
            ApiProperty("OriginalSizeIdPart", &M::OriginalSizeIdPart),
            ApiProperty("OriginalColorIdPart", &M::OriginalColorIdPart),
            ApiProperty("ContentDeclaration", &M::ContentDeclaration),
            ApiProperty("CalculatedStock", &M::CalculatedStock),
            ApiProperty("OverrideCalculatedCostPrice", &M::OverrideCalculatedCostPrice),
            ApiProperty("IsStackable", &M::IsStackable),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiProductItemCrud>;
using IapiProductItemCrud = std::shared_ptr<TapiProductItemCrud>;

// One alias of a product item, carried unread beside it.
struct TapiProductItemAliasCrud final : TapiMessage<TapiProductItemAliasCrud>
{
    TNullable<QString> ProductItemId;
    TNullable<QString> Id;
    TNullable<QString> AliasType;
    TNullable<QString> UpdateUserId;
    TNullable<QDateTime> UpdateDate;

    static const auto& Properties()
    {
        using M = TapiProductItemAliasCrud;
        static const auto properties = std::tuple{
            ApiProperty("ProductItemId", &M::ProductItemId), ApiProperty("Id", &M::Id),
            ApiProperty("AliasType", &M::AliasType),         ApiProperty("UpdateUserId", &M::UpdateUserId),
            ApiProperty("UpdateDate", &M::UpdateDate),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiProductItemAliasCrud>;
using IapiProductItemAliasCrud = std::shared_ptr<TapiProductItemAliasCrud>;
