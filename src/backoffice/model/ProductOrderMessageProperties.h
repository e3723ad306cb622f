#pragma once

#include "backoffice/model/ProductOrderMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiProductOrderLineDto::Properties()
{
    using M = TapiProductOrderLineDto;
    static const auto properties = std::tuple{
        ApiProperty("DiscountedPrice", &M::DiscountedPrice),
        ApiProperty("DiscountedPriceIncVat", &M::DiscountedPriceIncVat),
        ApiProperty("PriceIncVat", &M::PriceIncVat),
        ApiProperty("CurrencyPriceIncVat", &M::CurrencyPriceIncVat),
        ApiProperty("DiscountedCurrencyPrice", &M::DiscountedCurrencyPrice),
        ApiProperty("DiscountedCurrencyPriceIncVat", &M::DiscountedCurrencyPriceIncVat),
        ApiProperty("Id", &M::Id),
        ApiProperty("ParentId", &M::ParentId),
        ApiProperty("OrderId", &M::OrderId),
        ApiProperty("ItemId", &M::ItemId),
        ApiProperty("Price", &M::Price),
        ApiProperty("DiscountPercent", &M::DiscountPercent),
        ApiProperty("CostPrice", &M::CostPrice),
        ApiProperty("OrderCount", &M::OrderCount),
        ApiProperty("DeliverCount", &M::DeliverCount),
        ApiProperty("PickedCount", &M::PickedCount),
        ApiProperty("ItemName", &M::ItemName),
        ApiProperty("VatCalculate", &M::VatCalculate),
        ApiProperty("Vat", &M::Vat),
        ApiProperty("UnitsPrItem", &M::UnitsPrItem),
        ApiProperty("UnitName", &M::UnitName),
        ApiProperty("CurrencyPrice", &M::CurrencyPrice),
        ApiProperty("Data", &M::Data),
        ApiProperty("IsShipping", &M::IsShipping),
        ApiProperty("DtoVersion", &M::DtoVersion),
    };
    return properties;
}

inline const auto& TapiProductOrderDto::Properties()
{
    using M = TapiProductOrderDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("CustomerId", &M::CustomerId),
        ApiProperty("StatusId", &M::StatusId),
        ApiProperty("TypeId", &M::TypeId),
        ApiProperty("TypeExId", &M::TypeExId),
        ApiProperty("CustomerToId", &M::CustomerToId),
        ApiProperty("CustomerFromId", &M::CustomerFromId),
        ApiProperty("CustomerOwnerId", &M::CustomerOwnerId),
        ApiProperty("PriceId", &M::PriceId),
        ApiProperty("EmployeeId", &M::EmployeeId),
        ApiProperty("CurrencyId", &M::CurrencyId),
        ApiProperty("CurrencyRate", &M::CurrencyRate),
        ApiProperty("PaymentId", &M::PaymentId),
        ApiProperty("ShippingId", &M::ShippingId),
        ApiProperty("ShippingCost", &M::ShippingCost),
        ApiProperty("OverrideShippingCalculation", &M::OverrideShippingCalculation),
        ApiProperty("ShopReference", &M::ShopReference),
        ApiProperty("CustomerReference", &M::CustomerReference),
        ApiProperty("Info", &M::Info),
        ApiProperty("InternalInfo", &M::InternalInfo),
        ApiProperty("VatCalculate", &M::VatCalculate),
        ApiProperty("Vat", &M::Vat),
        ApiProperty("InvoiceId", &M::InvoiceId),
        ApiProperty("InvoiceDate", &M::InvoiceDate),
        ApiProperty("DueDate", &M::DueDate),
        ApiProperty("OrderDate", &M::OrderDate),
        ApiProperty("ExecutedDate", &M::ExecutedDate),
        ApiProperty("DeliveryDateFrom", &M::DeliveryDateFrom),
        ApiProperty("ContactPhone", &M::ContactPhone),
        ApiProperty("ContactEmail", &M::ContactEmail),
        ApiProperty("PosEmployeeId", &M::PosEmployeeId),
        ApiProperty("CustomerIdCollectAtStore", &M::CustomerIdCollectAtStore),
        ApiProperty("CustomerIdRegisteredAt", &M::CustomerIdRegisteredAt),
        ApiProperty("PickupPointId", &M::PickupPointId),
        ApiProperty("PickupPointName", &M::PickupPointName),
        ApiProperty("PickupPointAddress", &M::PickupPointAddress),
        ApiProperty("ParcelCount", &M::ParcelCount),
        ApiProperty("SalesChannelId", &M::SalesChannelId),
        ApiProperty("Data", &M::Data),
        ApiProperty("Customer", &M::Customer),
        ApiProperty("OrderLines", &M::OrderLines),
        ApiProperty("Addresses", &M::Addresses),
        ApiProperty("Payments", &M::Payments),
        ApiProperty("IsCustomerPurchaseOrder", &M::IsCustomerPurchaseOrder),
        ApiProperty("ShippingPackages", &M::ShippingPackages),
        ApiProperty("OrderTotalOrderedExDiscountIncVat", &M::OrderTotalOrderedExDiscountIncVat),
        ApiProperty("OrderTotalDeliveredExDiscountIncVat", &M::OrderTotalDeliveredExDiscountIncVat),
        ApiProperty("OrderTotalOrderedExDiscountExVat", &M::OrderTotalOrderedExDiscountExVat),
        ApiProperty("OrderTotalDeliveredExDiscountExVat", &M::OrderTotalDeliveredExDiscountExVat),
        ApiProperty("OrderTotalOrderedIncDiscountIncVat", &M::OrderTotalOrderedIncDiscountIncVat),
        ApiProperty("OrderTotalDeliveredIncDiscountIncVat", &M::OrderTotalDeliveredIncDiscountIncVat),
        ApiProperty("OrderTotalOrderedIncDiscountExVat", &M::OrderTotalOrderedIncDiscountExVat),
        ApiProperty("OrderTotalDeliveredIncDiscountExVat", &M::OrderTotalDeliveredIncDiscountExVat),
        ApiProperty("OrderCurrencyTotalOrderedIncDiscountIncVat",
                    &M::OrderCurrencyTotalOrderedIncDiscountIncVat),
        ApiProperty("DtoVersion", &M::DtoVersion),
    };
    return properties;
}

inline const auto& TapiDisplayProductOrderRequestDto::Properties()
{
    using M = TapiDisplayProductOrderRequestDto;
    static const auto properties = std::tuple{
        ApiProperty("InternalCustomerId", &M::InternalCustomerId),
        ApiProperty("DeletedProductOrderLineIds", &M::DeletedProductOrderLineIds),
        ApiProperty("ProductOrderLineDtos", &M::ProductOrderLineDtos),
    };
    return properties;
}

inline const auto& TapiDisplayProductOrderResponseDto::Properties()
{
    using M = TapiDisplayProductOrderResponseDto;
    static const auto properties = std::tuple{
        ApiProperty("InternalCustomerId", &M::InternalCustomerId),
        ApiProperty("ProductOrderLineDtos", &M::ProductOrderLineDtos),
    };
    return properties;
}
