#pragma once

#include "backoffice/model/ShopOrderMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiShopOrderLineReasonDto::Properties()
{
    using M = TapiShopOrderLineReasonDto;
    static const auto properties = std::tuple{
        ApiProperty("ReasonId", &M::ReasonId),
        ApiProperty("OrderLineId", &M::OrderLineId),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
    };
    return properties;
}

inline const auto& TapiShopOrderLineTextDto::Properties()
{
    using M = TapiShopOrderLineTextDto;
    static const auto properties = std::tuple{
        ApiProperty("OrderLineId", &M::OrderLineId),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("Name", &M::Name),
    };
    return properties;
}

inline const auto& TapiShopOrderLineCouponDto::Properties()
{
    using M = TapiShopOrderLineCouponDto;
    static const auto properties = std::tuple{
        ApiProperty("CouponId", &M::CouponId),       ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId), ApiProperty("ProductItemSaleId", &M::ProductItemSaleId),
        ApiProperty("Activated", &M::Activated),     ApiProperty("InitialCount", &M::InitialCount),
        ApiProperty("UseCount", &M::UseCount),       ApiProperty("UsedTimeStamp", &M::UsedTimeStamp),
        ApiProperty("OrderLineId", &M::OrderLineId),
    };
    return properties;
}

inline const auto& TapiShopOrderLineDto::Properties()
{
    using M = TapiShopOrderLineDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("CustomerId", &M::CustomerId),
        ApiProperty("PosPointId", &M::PosPointId),
        ApiProperty("OrderId", &M::OrderId),
        ApiProperty("ItemId", &M::ItemId),
        ApiProperty("ItemName", &M::ItemName),
        ApiProperty("OrderCount", &M::OrderCount),
        ApiProperty("PriceIncVat", &M::PriceIncVat),
        ApiProperty("Vat", &M::Vat),
        ApiProperty("DiscountPercent", &M::DiscountPercent),
        ApiProperty("Costprice", &M::Costprice),
        ApiProperty("Deleted", &M::Deleted),
        ApiProperty("Upselling", &M::Upselling),
        ApiProperty("Status", &M::Status),
        ApiProperty("LumoraOrderId", &M::LumoraOrderId),
        ApiProperty("LumoraCustomerId", &M::LumoraCustomerId),
        ApiProperty("ViewItem", &M::ViewItem),
        ApiProperty("PriceExVat", &M::PriceExVat),
        ApiProperty("LineTotalDiscountExVat", &M::LineTotalDiscountExVat),
        ApiProperty("LineTotalExVat", &M::LineTotalExVat),
        ApiProperty("LineTotalInclVat", &M::LineTotalInclVat),
        ApiProperty("LineTotalDiscountInclVat", &M::LineTotalDiscountInclVat),
        ApiProperty("LineTotalExDiscountIncVat", &M::LineTotalExDiscountIncVat),
        ApiProperty("CurrencyPriceIncVat", &M::CurrencyPriceIncVat),
        ApiProperty("CurrencyPriceExVat", &M::CurrencyPriceExVat),
        ApiProperty("CurrencyLineTotalDiscountExVat", &M::CurrencyLineTotalDiscountExVat),
        ApiProperty("CurrencyLineTotalExVat", &M::CurrencyLineTotalExVat),
        ApiProperty("CurrencyLineTotalInclVat", &M::CurrencyLineTotalInclVat),
        ApiProperty("CurrencyLineTotalDiscountInclVat", &M::CurrencyLineTotalDiscountInclVat),
        ApiProperty("CurrencyLineTotalExDiscountIncVat", &M::CurrencyLineTotalExDiscountIncVat),
        ApiProperty("ShopOrderLineReasonDtos", &M::ShopOrderLineReasonDtos),
        ApiProperty("ShopOrderLineTextDtos", &M::ShopOrderLineTextDtos),
        ApiProperty("ShopOrderLineCouponDtos", &M::ShopOrderLineCouponDtos),
        ApiProperty("UniqueId", &M::UniqueId),
    };
    return properties;
}

inline const auto& TapiShopOrderDto::Properties()
{
    using M = TapiShopOrderDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("CustomerId", &M::CustomerId),
        ApiProperty("OrderDate", &M::OrderDate),
        ApiProperty("OrderDateCompleted", &M::OrderDateCompleted),
        ApiProperty("EmployeeId", &M::EmployeeId),
        ApiProperty("DiscountCardId", &M::DiscountCardId),
        ApiProperty("DiscountEmployeeId", &M::DiscountEmployeeId),
        ApiProperty("StatisticsEmployeeId", &M::StatisticsEmployeeId),
        ApiProperty("Requisition", &M::Requisition),
        ApiProperty("RequisitionName", &M::RequisitionName),
        ApiProperty("RequisitionId", &M::RequisitionId),
        ApiProperty("PostalCode", &M::PostalCode),
        ApiProperty("Phone", &M::Phone),
        ApiProperty("Status", &M::Status),
        ApiProperty("ReconcileId", &M::ReconcileId),
        ApiProperty("ShopOrderLineCollection", &M::ShopOrderLineCollection),
        ApiProperty("ShopOrderPaymentCollection", &M::ShopOrderPaymentCollection),
        ApiProperty("ShopOrderReturnCollection", &M::ShopOrderReturnCollection),
        ApiProperty("ShopOrderReasonDtos", &M::ShopOrderReasonDtos),
        ApiProperty("ShopOrderSignatureDtos", &M::ShopOrderSignatureDtos),
        ApiProperty("ShopOrderConnectionDtos", &M::ShopOrderConnectionDtos),
        ApiProperty("OrderTotalIncVat", &M::OrderTotalIncVat),
        ApiProperty("OrderTotalCurrencyIncVat", &M::OrderTotalCurrencyIncVat),
        ApiProperty("OrderTotalExVat", &M::OrderTotalExVat),
        ApiProperty("ReceiptId", &M::ReceiptId),
        ApiProperty("OrderTotalExDiscountIncVat", &M::OrderTotalExDiscountIncVat),
        ApiProperty("NiuCustomerQrCode", &M::NiuCustomerQrCode),
        ApiProperty("NiuCouponCode", &M::NiuCouponCode),
        ApiProperty("IsStocktaking", &M::IsStocktaking),
        ApiProperty("ProductOrderId", &M::ProductOrderId),
        ApiProperty("BarCode", &M::BarCode),
        ApiProperty("PosDiscountCardDto", &M::PosDiscountCardDto),
        ApiProperty("SimpleLogonUsed", &M::SimpleLogonUsed),
        ApiProperty("DtoVersion", &M::DtoVersion),
    };
    return properties;
}
