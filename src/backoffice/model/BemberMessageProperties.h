/*
 * Lists the properties of each Bember message as pairs of name and member pointer, which
 * TapiMessage walks both to load and to serialize. The name decides the JSON key, and the order of
 * the calls decides the order of the keys in the written object. TapiMessage collects the keys
 * once for each message type and later matches them to the members by position, so a list has to
 * make the same calls in the same order every time, without conditions. A property missing from
 * its list is neither read nor written.
 */
#pragma once

#include "backoffice/model/BemberMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiBemberApiItem::VisitProperties(Visit&& visit)
{
    using M = TapiBemberApiItem;
    visit("Id", &M::Id);
    // The final underscore is dropped, so the key is "label".
    visit("Label_", &M::Label_);
}

// The keys are the same as the item's, but bemberOrderLine fills only the id of a category.
template <class Visit> void TapiBemberApiCategory::VisitProperties(Visit&& visit)
{
    using M = TapiBemberApiCategory;
    visit("Id", &M::Id);
    visit("Label_", &M::Label_);
}

template <class Visit> void TapiBemberApiOrderLineData::VisitProperties(Visit&& visit)
{
    using M = TapiBemberApiOrderLineData;
    visit("NormalUnitPrice", &M::NormalUnitPrice);
    visit("CurrentDiscount", &M::CurrentDiscount);
    visit("MaxDiscount", &M::MaxDiscount);
}

template <class Visit> void TapiBemberApiOrderLine::VisitProperties(Visit&& visit)
{
    using M = TapiBemberApiOrderLine;
    visit("OrderLineId", &M::OrderLineId);
    visit("UnitPrice", &M::UnitPrice);
    visit("NumberOfItems", &M::NumberOfItems);
    visit("SalesTax", &M::SalesTax);
    visit("Total", &M::Total);
    visit("IsEligibleForDiscount", &M::IsEligibleForDiscount);
    // From here on the members are messages of their own, or a list of them, each with its own
    // property list.
    visit("Item", &M::Item);
    visit("Categories", &M::Categories);
    visit("OrderLineData", &M::OrderLineData);
}

template <class Visit> void TapiBemberApiBasket::VisitProperties(Visit&& visit)
{
    using M = TapiBemberApiBasket;
    visit("Total", &M::Total);
    visit("OrderLines", &M::OrderLines);
}

// TerminalId and Timestamp are listed although BemberApplyCouponsRequest leaves them unset: the
// field kind of a property, not this list, decides whether an unset value is written.
template <class Visit> void TapiBemberApiApplyCouponsRequest::VisitProperties(Visit&& visit)
{
    using M = TapiBemberApiApplyCouponsRequest;
    visit("SessionId", &M::SessionId);
    visit("IsFinalBasket", &M::IsFinalBasket);
    visit("MerchantId", &M::MerchantId);
    visit("TerminalId", &M::TerminalId);
    visit("ShopId", &M::ShopId);
    visit("Timestamp", &M::Timestamp);
    // The key "customerToken" contains "token", so ApiLogText shows a value here as "***".
    visit("CustomerToken", &M::CustomerToken);
    visit("Currency", &M::Currency);
    visit("OperatorId", &M::OperatorId);
    visit("OperatorName", &M::OperatorName);
    visit("Basket", &M::Basket);
}

// The keys of the order line that was sent, without "orderLineData" and in another order: the
// total comes before the tax here, and the item before the discount flag.
template <class Visit> void TapiBemberApiOriginalOrderLine::VisitProperties(Visit&& visit)
{
    using M = TapiBemberApiOriginalOrderLine;
    visit("OrderLineId", &M::OrderLineId);
    visit("UnitPrice", &M::UnitPrice);
    visit("NumberOfItems", &M::NumberOfItems);
    visit("Total", &M::Total);
    visit("SalesTax", &M::SalesTax);
    visit("Item", &M::Item);
    visit("IsEligibleForDiscount", &M::IsEligibleForDiscount);
    visit("Categories", &M::Categories);
}

template <class Visit> void TapiBemberApiUpdatedOrderLine::VisitProperties(Visit&& visit)
{
    using M = TapiBemberApiUpdatedOrderLine;
    // Only the first letter is lowered, so the key is "originalOrderline" with a small l inside,
    // unlike "orderLineId" below.
    visit("OriginalOrderline", &M::OriginalOrderline);
    visit("OrderLineId", &M::OrderLineId);
    visit("UpdatedUnitPrice", &M::UpdatedUnitPrice);
    visit("AppliedCouponId", &M::AppliedCouponId);
}

template <class Visit> void TapiBemberApiAppliedCoupon::VisitProperties(Visit&& visit)
{
    using M = TapiBemberApiAppliedCoupon;
    visit("CouponId", &M::CouponId);
    visit("CouponDescription", &M::CouponDescription);
}

template <class Visit> void TapiBemberApiUpdatedBasket::VisitProperties(Visit&& visit)
{
    using M = TapiBemberApiUpdatedBasket;
    visit("Total", &M::Total);
    visit("UpdatedOrderLines", &M::UpdatedOrderLines);
    visit("AppliedCoupons", &M::AppliedCoupons);
}

template <class Visit> void TapiBemberApiEnrollmentStatus::VisitProperties(Visit&& visit)
{
    using M = TapiBemberApiEnrollmentStatus;
    // A text here, while the coupon reply uses the same key, "enrollmentStatus", for this whole
    // message.
    visit("EnrollmentStatus", &M::EnrollmentStatus);
    visit("ShouldBeAskedForEnrollment", &M::ShouldBeAskedForEnrollment);
}

template <class Visit> void TapiBemberApiApplyCouponsResponse::VisitProperties(Visit&& visit)
{
    using M = TapiBemberApiApplyCouponsResponse;
    visit("OfferId", &M::OfferId);
    visit("MerchantId", &M::MerchantId);
    visit("TerminalId", &M::TerminalId);
    visit("ShopId", &M::ShopId);
    visit("Currency", &M::Currency);
    visit("UpdatedBasket", &M::UpdatedBasket);
    visit("CustomerToken", &M::CustomerToken);
    // Both timestamps are date-times in the reply, whereas the request carries its timestamp as a
    // text.
    visit("Timestamp", &M::Timestamp);
    visit("OriginalTimestamp", &M::OriginalTimestamp);
    visit("EnrollmentStatus", &M::EnrollmentStatus);
}

template <class Visit> void TapiBemberApiEnrollCustomerRequest::VisitProperties(Visit&& visit)
{
    using M = TapiBemberApiEnrollCustomerRequest;
    visit("PhoneNumber", &M::PhoneNumber);
    visit("Token", &M::Token);
    visit("ShopId", &M::ShopId);
}

template <class Visit> void TapiBemberApiConfirmPurchaseRequest::VisitProperties(Visit&& visit)
{
    using M = TapiBemberApiConfirmPurchaseRequest;
    visit("OfferId", &M::OfferId);
    visit("Token", &M::Token);
    visit("ShopId", &M::ShopId);
    visit("OverrideBasket", &M::OverrideBasket);
    visit("OverrideReason", &M::OverrideReason);
    // Both answers have the same message type, so the key alone tells an acceptance from a
    // refusal.
    visit("AcceptEnrollment", &M::AcceptEnrollment);
    visit("DeclineEnrollment", &M::DeclineEnrollment);
}

template <class Visit> void TapiBemberApiEnrollmentCustomerResponse::VisitProperties(Visit&& visit)
{
    using M = TapiBemberApiEnrollmentCustomerResponse;
    visit("CustomerId", &M::CustomerId);
    visit("EnrollmentStatus", &M::EnrollmentStatus);
    // Masked in log lines like the other tokens, because the match is on any part of the key.
    visit("TermsAndConditionsToken", &M::TermsAndConditionsToken);
}

template <class Visit> void TapiBemberApiConfirmPurchaseResponse::VisitProperties(Visit&& visit)
{
    using M = TapiBemberApiConfirmPurchaseResponse;
    visit("PurchaseStatus", &M::PurchaseStatus);
    visit("EnrollCustomerResponse", &M::EnrollCustomerResponse);
}
