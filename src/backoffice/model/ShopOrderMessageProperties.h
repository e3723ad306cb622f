/*
 * Lists the fields of a receipt, its lines, and the reasons, texts and coupons of a line. The
 * receipt passes its lines as one collection and a line passes its three sub-lists the same way,
 * so a visitor walks the tree from the receipt down by calling VisitProperties again for the
 * entries. Nothing is calculated or checked on the way: amounts and totals are handed over as
 * separate fields, and keeping them in step is up to whoever fills the message.
 */
#pragma once

#include "backoffice/model/ShopOrderMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiShopOrderLineReasonDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopOrderLineReasonDto;
    visit("ReasonId", &M::ReasonId);
    // The reason, text and coupon entries each carry OrderLineId, DepartmentId and CashPointId, so
    // an entry can name its line without the line around it.
    visit("OrderLineId", &M::OrderLineId);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
}

template <class Visit> void TapiShopOrderLineTextDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopOrderLineTextDto;
    visit("OrderLineId", &M::OrderLineId);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("Name", &M::Name);
}

template <class Visit> void TapiShopOrderLineCouponDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopOrderLineCouponDto;
    visit("CouponId", &M::CouponId);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("ProductItemSaleId", &M::ProductItemSaleId);
    visit("Activated", &M::Activated);
    visit("InitialCount", &M::InitialCount);
    visit("UseCount", &M::UseCount);
    visit("UsedTimeStamp", &M::UsedTimeStamp);
    visit("OrderLineId", &M::OrderLineId);
}

template <class Visit> void TapiShopOrderLineDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopOrderLineDto;
    visit("Id", &M::Id);
    visit("CustomerId", &M::CustomerId);
    // The line says PosPointId where its sub-lists and the receipt say CashPointId; a visitor that
    // looks for one name will not find the other.
    visit("PosPointId", &M::PosPointId);
    visit("OrderId", &M::OrderId);
    visit("ItemId", &M::ItemId);
    visit("ItemName", &M::ItemName);
    visit("OrderCount", &M::OrderCount);
    visit("PriceIncVat", &M::PriceIncVat);
    visit("Vat", &M::Vat);
    visit("DiscountPercent", &M::DiscountPercent);
    // Written with a small p, unlike the other compound names; the spelling is what a visitor
    // gets, so tidying it changes the message.
    visit("Costprice", &M::Costprice);
    visit("Deleted", &M::Deleted);
    visit("Upselling", &M::Upselling);
    visit("Status", &M::Status);
    visit("LumoraOrderId", &M::LumoraOrderId);
    visit("LumoraCustomerId", &M::LumoraCustomerId);
    visit("ViewItem", &M::ViewItem);
    // The unit price without VAT sits apart from PriceIncVat, which came ten fields earlier.
    // Changing one does not change the other or the line totals.
    visit("PriceExVat", &M::PriceExVat);
    visit("LineTotalDiscountExVat", &M::LineTotalDiscountExVat);
    visit("LineTotalExVat", &M::LineTotalExVat);
    visit("LineTotalInclVat", &M::LineTotalInclVat);
    visit("LineTotalDiscountInclVat", &M::LineTotalDiscountInclVat);
    visit("LineTotalExDiscountIncVat", &M::LineTotalExDiscountIncVat);
    // From here seven amounts repeat the seven above with Currency in front, starting with
    // PriceIncVat. A new amount that exists in both forms needs an entry in each group.
    visit("CurrencyPriceIncVat", &M::CurrencyPriceIncVat);
    visit("CurrencyPriceExVat", &M::CurrencyPriceExVat);
    visit("CurrencyLineTotalDiscountExVat", &M::CurrencyLineTotalDiscountExVat);
    visit("CurrencyLineTotalExVat", &M::CurrencyLineTotalExVat);
    // The names mix "Incl" and "Inc", here and in the amounts above, so copy them letter by letter
    // rather than building them from a pattern.
    visit("CurrencyLineTotalInclVat", &M::CurrencyLineTotalInclVat);
    visit("CurrencyLineTotalDiscountInclVat", &M::CurrencyLineTotalDiscountInclVat);
    visit("CurrencyLineTotalExDiscountIncVat", &M::CurrencyLineTotalExDiscountIncVat);
    // Each sub-list is passed as a whole, before UniqueId, so a visitor that writes in order
    // finishes the nested entries before the line's last field.
    visit("ShopOrderLineReasonDtos", &M::ShopOrderLineReasonDtos);
    visit("ShopOrderLineTextDtos", &M::ShopOrderLineTextDtos);
    visit("ShopOrderLineCouponDtos", &M::ShopOrderLineCouponDtos);
    visit("UniqueId", &M::UniqueId);
}

template <class Visit> void TapiShopOrderDto::VisitProperties(Visit&& visit)
{
    using M = TapiShopOrderDto;
    visit("Id", &M::Id);
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    visit("CustomerId", &M::CustomerId);
    visit("OrderDate", &M::OrderDate);
    visit("OrderDateCompleted", &M::OrderDateCompleted);
    visit("EmployeeId", &M::EmployeeId);
    visit("DiscountCardId", &M::DiscountCardId);
    visit("DiscountEmployeeId", &M::DiscountEmployeeId);
    visit("StatisticsEmployeeId", &M::StatisticsEmployeeId);
    visit("Requisition", &M::Requisition);
    visit("RequisitionName", &M::RequisitionName);
    visit("RequisitionId", &M::RequisitionId);
    visit("PostalCode", &M::PostalCode);
    visit("Phone", &M::Phone);
    visit("Status", &M::Status);
    visit("ReconcileId", &M::ReconcileId);
    // The names of the nested lists end in Collection for lines, payments and returns, and in Dtos
    // for reasons, signatures and connections; no single suffix finds them all.
    visit("ShopOrderLineCollection", &M::ShopOrderLineCollection);
    visit("ShopOrderPaymentCollection", &M::ShopOrderPaymentCollection);
    visit("ShopOrderReturnCollection", &M::ShopOrderReturnCollection);
    visit("ShopOrderReasonDtos", &M::ShopOrderReasonDtos);
    visit("ShopOrderSignatureDtos", &M::ShopOrderSignatureDtos);
    visit("ShopOrderConnectionDtos", &M::ShopOrderConnectionDtos);
    visit("OrderTotalIncVat", &M::OrderTotalIncVat);
    // Currency stands in the middle of this name, not in front as on the lines, so the line's
    // naming rule does not carry over to the receipt.
    visit("OrderTotalCurrencyIncVat", &M::OrderTotalCurrencyIncVat);
    visit("OrderTotalExVat", &M::OrderTotalExVat);
    visit("ReceiptId", &M::ReceiptId);
    // Kept after ReceiptId and away from the other totals; moving it up would change the order in
    // which visitors see the fields.
    visit("OrderTotalExDiscountIncVat", &M::OrderTotalExDiscountIncVat);
    visit("NiuCustomerQrCode", &M::NiuCustomerQrCode);
    visit("NiuCouponCode", &M::NiuCouponCode);
    visit("IsStocktaking", &M::IsStocktaking);
    visit("ProductOrderId", &M::ProductOrderId);
    visit("BarCode", &M::BarCode);
    visit("PosDiscountCardDto", &M::PosDiscountCardDto);
    visit("SimpleLogonUsed", &M::SimpleLogonUsed);
    // Visited last, so a visitor that works in order has handled the rest of the receipt before it
    // learns the version.
    visit("DtoVersion", &M::DtoVersion);
}
