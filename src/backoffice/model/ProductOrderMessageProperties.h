/*
 * Gives the field lists of product orders, their lines, and the display request and reply that
 * carry such lines. An order's list hands over its nested parts as whole members; a visitor that
 * wants the fields inside a line has to walk the line's own list. The lists only pair names with
 * member pointers and compute nothing, so prices and totals are not brought up to date by a walk.
 * The order and its lines each end with a DtoVersion.
 */
#pragma once

#include "backoffice/model/ProductOrderMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiProductOrderLineDto::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderLineDto;
    // The discounted, VAT-inclusive and currency amounts come before Id and Price, and nothing
    // here checks them against each other. By plain arithmetic a price of 100 with 10 percent
    // discount and 25 percent VAT gives 100 * 0.9 * 1.25 = 112.5, but a line holding another
    // DiscountedPriceIncVat is visited just the same.
    visit("DiscountedPrice", &M::DiscountedPrice);
    visit("DiscountedPriceIncVat", &M::DiscountedPriceIncVat);
    visit("PriceIncVat", &M::PriceIncVat);
    visit("CurrencyPriceIncVat", &M::CurrencyPriceIncVat);
    visit("DiscountedCurrencyPrice", &M::DiscountedCurrencyPrice);
    visit("DiscountedCurrencyPriceIncVat", &M::DiscountedCurrencyPriceIncVat);
    visit("Id", &M::Id);
    visit("ParentId", &M::ParentId);
    visit("OrderId", &M::OrderId);
    visit("ItemId", &M::ItemId);
    visit("Price", &M::Price);
    visit("DiscountPercent", &M::DiscountPercent);
    visit("CostPrice", &M::CostPrice);
    // The counts on this type are OrderCount, DeliverCount and PickedCount, while the back
    // office's line record uses OrderedQuantity, DeliveredQuantity and PickedQuantity, so code
    // that looks fields up by name cannot be shared between the two.
    visit("OrderCount", &M::OrderCount);
    visit("DeliverCount", &M::DeliverCount);
    visit("PickedCount", &M::PickedCount);
    visit("ItemName", &M::ItemName);
    visit("VatCalculate", &M::VatCalculate);
    visit("Vat", &M::Vat);
    visit("UnitsPrItem", &M::UnitsPrItem);
    visit("UnitName", &M::UnitName);
    visit("CurrencyPrice", &M::CurrencyPrice);
    visit("Data", &M::Data);
    visit("IsShipping", &M::IsShipping);
    // Visited last, so a visitor that handles fields as they come cannot use the version to decide
    // how to treat the earlier ones.
    visit("DtoVersion", &M::DtoVersion);
}

template <class Visit> void TapiProductOrderDto::VisitProperties(Visit&& visit)
{
    using M = TapiProductOrderDto;
    visit("Id", &M::Id);
    visit("CustomerId", &M::CustomerId);
    visit("StatusId", &M::StatusId);
    visit("TypeId", &M::TypeId);
    visit("TypeExId", &M::TypeExId);
    // With several customer ids in a row, take care when editing: if two members have the same
    // type, swapping their pointers still compiles and the values end up under each other's names.
    visit("CustomerToId", &M::CustomerToId);
    visit("CustomerFromId", &M::CustomerFromId);
    visit("CustomerOwnerId", &M::CustomerOwnerId);
    visit("PriceId", &M::PriceId);
    visit("EmployeeId", &M::EmployeeId);
    visit("CurrencyId", &M::CurrencyId);
    visit("CurrencyRate", &M::CurrencyRate);
    visit("PaymentId", &M::PaymentId);
    visit("ShippingId", &M::ShippingId);
    visit("ShippingCost", &M::ShippingCost);
    visit("OverrideShippingCalculation", &M::OverrideShippingCalculation);
    visit("ShopReference", &M::ShopReference);
    visit("CustomerReference", &M::CustomerReference);
    visit("Info", &M::Info);
    visit("InternalInfo", &M::InternalInfo);
    // VatCalculate and Vat are names on the lines as well; a visitor that records names has to
    // keep the order's fields apart from those of its lines.
    visit("VatCalculate", &M::VatCalculate);
    visit("Vat", &M::Vat);
    visit("InvoiceId", &M::InvoiceId);
    visit("InvoiceDate", &M::InvoiceDate);
    visit("DueDate", &M::DueDate);
    visit("OrderDate", &M::OrderDate);
    visit("ExecutedDate", &M::ExecutedDate);
    visit("DeliveryDateFrom", &M::DeliveryDateFrom);
    visit("ContactPhone", &M::ContactPhone);
    visit("ContactEmail", &M::ContactEmail);
    visit("PosEmployeeId", &M::PosEmployeeId);
    visit("CustomerIdCollectAtStore", &M::CustomerIdCollectAtStore);
    visit("CustomerIdRegisteredAt", &M::CustomerIdRegisteredAt);
    visit("PickupPointId", &M::PickupPointId);
    visit("PickupPointName", &M::PickupPointName);
    visit("PickupPointAddress", &M::PickupPointAddress);
    visit("ParcelCount", &M::ParcelCount);
    visit("SalesChannelId", &M::SalesChannelId);
    visit("Data", &M::Data);
    visit("Customer", &M::Customer);
    visit("OrderLines", &M::OrderLines);
    visit("Addresses", &M::Addresses);
    visit("Payments", &M::Payments);
    visit("IsCustomerPurchaseOrder", &M::IsCustomerPurchaseOrder);
    visit("ShippingPackages", &M::ShippingPackages);
    // Eight totals follow, one for each mix of ordered or delivered, without or with discount, and
    // without or with VAT: 2 * 2 * 2 = 8. They run in pairs, ordered first and then delivered.
    visit("OrderTotalOrderedExDiscountIncVat", &M::OrderTotalOrderedExDiscountIncVat);
    visit("OrderTotalDeliveredExDiscountIncVat", &M::OrderTotalDeliveredExDiscountIncVat);
    visit("OrderTotalOrderedExDiscountExVat", &M::OrderTotalOrderedExDiscountExVat);
    visit("OrderTotalDeliveredExDiscountExVat", &M::OrderTotalDeliveredExDiscountExVat);
    visit("OrderTotalOrderedIncDiscountIncVat", &M::OrderTotalOrderedIncDiscountIncVat);
    visit("OrderTotalDeliveredIncDiscountIncVat", &M::OrderTotalDeliveredIncDiscountIncVat);
    visit("OrderTotalOrderedIncDiscountExVat", &M::OrderTotalOrderedIncDiscountExVat);
    visit("OrderTotalDeliveredIncDiscountExVat", &M::OrderTotalDeliveredIncDiscountExVat);
    // The currency total exists in one form only: ordered, with discount and with VAT.
    visit("OrderCurrencyTotalOrderedIncDiscountIncVat", &M::OrderCurrencyTotalOrderedIncDiscountIncVat);
    visit("DtoVersion", &M::DtoVersion);
}

template <class Visit> void TapiDisplayProductOrderRequestDto::VisitProperties(Visit&& visit)
{
    using M = TapiDisplayProductOrderRequestDto;
    visit("InternalCustomerId", &M::InternalCustomerId);
    // Removed lines are named by id in a list of their own, apart from the line objects in the
    // next field. The reply below has no such list.
    visit("DeletedProductOrderLineIds", &M::DeletedProductOrderLineIds);
    visit("ProductOrderLineDtos", &M::ProductOrderLineDtos);
}

template <class Visit> void TapiDisplayProductOrderResponseDto::VisitProperties(Visit&& visit)
{
    using M = TapiDisplayProductOrderResponseDto;
    visit("InternalCustomerId", &M::InternalCustomerId);
    visit("ProductOrderLineDtos", &M::ProductOrderLineDtos);
}
