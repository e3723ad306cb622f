/*
 * Hands a visitor the fields of the product item record and of its alias, each as a name and a
 * member pointer. The record's list is long and flat, with no nested messages, and runs in the
 * order of the struct's declaration, so the two can be read side by side to find a gap. The
 * compiler does not notice a member that has no entry here: it would simply not be visited and
 * would keep its start value in a record that is filled through this list.
 */
#pragma once

#include "backoffice/model/ProductItemRecordMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiProductItemCrud::VisitProperties(Visit&& visit)
{
    using M = TapiProductItemCrud;
    // Members of the same type are interchangeable to the compiler, so a name paired with the
    // wrong nullable string still builds; check both halves of a line when adding or moving one.
    visit("Id", &M::Id);
    visit("PaymentOptionId", &M::PaymentOptionId);
    visit("SupplierId", &M::SupplierId);
    visit("ShippingOptionId", &M::ShippingOptionId);
    visit("CurrencyId", &M::CurrencyId);
    visit("ProductItemGroupId", &M::ProductItemGroupId);
    visit("ProductId", &M::ProductId);
    visit("CountryId", &M::CountryId);
    visit("ReplaceId", &M::ReplaceId);
    visit("AlternativeEAN", &M::AlternativeEAN);
    visit("Name", &M::Name);
    visit("Info1", &M::Info1);
    visit("Info2", &M::Info2);
    visit("Expired", &M::Expired);
    visit("UnitName", &M::UnitName);
    visit("PrintPriceTag", &M::PrintPriceTag);
    visit("CatalogPageNumber", &M::CatalogPageNumber);
    visit("MinStock", &M::MinStock);
    visit("MaxStock", &M::MaxStock);
    // The maximum comes before the minimum here, the reverse of the MinStock and MaxStock pair
    // above; with four ints in a row a swap is easy to miss.
    visit("MaxStockMainWarehouse", &M::MaxStockMainWarehouse);
    visit("MinStockMainWarehouse", &M::MinStockMainWarehouse);
    visit("PurchaseOrderPrice", &M::PurchaseOrderPrice);
    visit("LastGoodsReceivalDate", &M::LastGoodsReceivalDate);
    visit("LastSaleDate", &M::LastSaleDate);
    // This is a Percent, while MaxDiscountPercentage further down is a nullable int, so a visitor
    // meets percentages in both types.
    visit("CustomsDutyPercentage", &M::CustomsDutyPercentage);
    visit("CostPrice", &M::CostPrice);
    visit("SendToPOS", &M::SendToPOS);
    visit("IncludeInLists", &M::IncludeInLists);
    visit("ProcessingSupplier", &M::ProcessingSupplier);
    visit("ProcessingPrice", &M::ProcessingPrice);
    visit("InsertUserId", &M::InsertUserId);
    visit("InsertDate", &M::InsertDate);
    visit("UpdateUserId", &M::UpdateUserId);
    visit("UpdateDate", &M::UpdateDate);
    visit("FirstGoodsReceivalDate", &M::FirstGoodsReceivalDate);
    visit("PromptForSerialNumber", &M::PromptForSerialNumber);
    visit("ExternalWarehouse", &M::ExternalWarehouse);
    visit("DistributionPackQuantity", &M::DistributionPackQuantity);
    visit("WeightInGrams", &M::WeightInGrams);
    visit("DisplayOnInternet", &M::DisplayOnInternet);
    visit("Campaign", &M::Campaign);
    visit("MiscCost", &M::MiscCost);
    visit("M3PerUnit", &M::M3PerUnit);
    visit("CollectionName", &M::CollectionName);
    // The trailing underscore is in the string as well as in the member, so it is part of the name
    // the visitor gets.
    visit("Type_", &M::Type_);
    visit("CustomsTariffCode", &M::CustomsTariffCode);
    visit("FixedContributionMarginRatio", &M::FixedContributionMarginRatio);
    // Stands apart from CustomsTariffCode because the list follows the struct's order and not
    // related groups; Info3 is likewise far from Info1 and Info2.
    visit("CustomsTariffCode2", &M::CustomsTariffCode2);
    visit("QuotaCost", &M::QuotaCost);
    visit("CostPriceFactor", &M::CostPriceFactor);
    visit("ProductItemFeeId", &M::ProductItemFeeId);
    visit("ProductItemCategoryId", &M::ProductItemCategoryId);
    visit("PriceGroupId", &M::PriceGroupId);
    visit("TakeAway", &M::TakeAway);
    visit("LeadTime", &M::LeadTime);
    visit("ManufacturerId", &M::ManufacturerId);
    visit("Info3", &M::Info3);
    visit("InitialDistributionQuantity", &M::InitialDistributionQuantity);
    visit("MinPurchasingQty", &M::MinPurchasingQty);
    // Expiring is nullable and Expired above is not, so the two need different handling though
    // they read alike.
    visit("Expiring", &M::Expiring);
    visit("DistributionStartDate", &M::DistributionStartDate);
    visit("FirstDistributionDate", &M::FirstDistributionDate);
    visit("LastDistributionDate", &M::LastDistributionDate);
    visit("ProductItemTrademarkId", &M::ProductItemTrademarkId);
    visit("MaxDiscountPercentage", &M::MaxDiscountPercentage);
    visit("SortingValue", &M::SortingValue);
    visit("BatchNumber", &M::BatchNumber);
    visit("UnitQuantity", &M::UnitQuantity);
    visit("CartonQuantity", &M::CartonQuantity);
    visit("SalesPriceMarkup", &M::SalesPriceMarkup);
    visit("DisplayAsOnSaleFromDate", &M::DisplayAsOnSaleFromDate);
    visit("Poster", &M::Poster);
    visit("SalesText", &M::SalesText);
    visit("MaintenanceText", &M::MaintenanceText);
    visit("MainInternetCategoryId", &M::MainInternetCategoryId);
    visit("Deleted", &M::Deleted);
    visit("InternetTitle", &M::InternetTitle);
    visit("InternetDescription", &M::InternetDescription);
    visit("InternetURL", &M::InternetURL);
    visit("SellOnInternet", &M::SellOnInternet);
    visit("InfoToSupplier", &M::InfoToSupplier);
    visit("WeightedCostPrice", &M::WeightedCostPrice);
    visit("SeasonId", &M::SeasonId);
    visit("StyleId", &M::StyleId);
    visit("InternetDistributionFromDate", &M::InternetDistributionFromDate);
    visit("LastApprovedSentDate", &M::LastApprovedSentDate);
    visit("PriceRoleId", &M::PriceRoleId);
    visit("PreviousGoodsReceivalCurrencyRate", &M::PreviousGoodsReceivalCurrencyRate);
    visit("Autostore", &M::Autostore);
    visit("WithoutStock", &M::WithoutStock);
    visit("HasExpiryDate", &M::HasExpiryDate);
    visit("RoundingQuantity", &M::RoundingQuantity);
    visit("OriginalSizeIdPart", &M::OriginalSizeIdPart);
    visit("OriginalColorIdPart", &M::OriginalColorIdPart);
    visit("ContentDeclaration", &M::ContentDeclaration);
    // A nullable flag in spite of its name, not an amount of stock, so it can be null, false or
    // true.
    visit("CalculatedStock", &M::CalculatedStock);
    visit("OverrideCalculatedCostPrice", &M::OverrideCalculatedCostPrice);
    visit("IsStackable", &M::IsStackable);
}

template <class Visit> void TapiProductItemAliasCrud::VisitProperties(Visit&& visit)
{
    using M = TapiProductItemAliasCrud;
    // The alias starts with the product's id and gives its own Id second, whereas the record above
    // starts with its own Id. Both are nullable strings, so only the names keep them apart.
    visit("ProductItemId", &M::ProductItemId);
    visit("Id", &M::Id);
    visit("AliasType", &M::AliasType);
    visit("UpdateUserId", &M::UpdateUserId);
    visit("UpdateDate", &M::UpdateDate);
}
