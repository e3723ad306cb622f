#pragma once

#include "backoffice/model/BemberMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiBemberApiItem::Properties()
{
    static const auto properties = std::tuple{ApiProperty("Id", &TapiBemberApiItem::Id),
                                              ApiProperty("Label_", &TapiBemberApiItem::Label_)};
    return properties;
}

inline const auto& TapiBemberApiCategory::Properties()
{
    static const auto properties = std::tuple{ApiProperty("Id", &TapiBemberApiCategory::Id),
                                              ApiProperty("Label_", &TapiBemberApiCategory::Label_)};
    return properties;
}

inline const auto& TapiBemberApiOrderLineData::Properties()
{
    using M = TapiBemberApiOrderLineData;
    static const auto properties = std::tuple{
        ApiProperty("NormalUnitPrice", &M::NormalUnitPrice),
        ApiProperty("CurrentDiscount", &M::CurrentDiscount),
        ApiProperty("MaxDiscount", &M::MaxDiscount),
    };
    return properties;
}

inline const auto& TapiBemberApiOrderLine::Properties()
{
    using M = TapiBemberApiOrderLine;
    static const auto properties = std::tuple{
        ApiProperty("OrderLineId", &M::OrderLineId),
        ApiProperty("UnitPrice", &M::UnitPrice),
        ApiProperty("NumberOfItems", &M::NumberOfItems),
        ApiProperty("SalesTax", &M::SalesTax),
        ApiProperty("Total", &M::Total),
        ApiProperty("IsEligibleForDiscount", &M::IsEligibleForDiscount),
        ApiProperty("Item", &M::Item),
        ApiProperty("Categories", &M::Categories),
        ApiProperty("OrderLineData", &M::OrderLineData),
    };
    return properties;
}

inline const auto& TapiBemberApiBasket::Properties()
{
    static const auto properties = std::tuple{ApiProperty("Total", &TapiBemberApiBasket::Total),
                                              ApiProperty("OrderLines", &TapiBemberApiBasket::OrderLines)};
    return properties;
}

inline const auto& TapiBemberApiApplyCouponsRequest::Properties()
{
    using M = TapiBemberApiApplyCouponsRequest;
    static const auto properties = std::tuple{
        ApiProperty("SessionId", &M::SessionId),
        ApiProperty("IsFinalBasket", &M::IsFinalBasket),
        ApiProperty("MerchantId", &M::MerchantId),
        ApiProperty("TerminalId", &M::TerminalId),
        ApiProperty("ShopId", &M::ShopId),
        ApiProperty("Timestamp", &M::Timestamp),
        ApiProperty("CustomerToken", &M::CustomerToken),
        ApiProperty("Currency", &M::Currency),
        ApiProperty("OperatorId", &M::OperatorId),
        ApiProperty("OperatorName", &M::OperatorName),
        ApiProperty("Basket", &M::Basket),
    };
    return properties;
}

inline const auto& TapiBemberApiOriginalOrderLine::Properties()
{
    using M = TapiBemberApiOriginalOrderLine;
    static const auto properties = std::tuple{
        ApiProperty("OrderLineId", &M::OrderLineId),
        ApiProperty("UnitPrice", &M::UnitPrice),
        ApiProperty("NumberOfItems", &M::NumberOfItems),
        ApiProperty("Total", &M::Total),
        ApiProperty("SalesTax", &M::SalesTax),
        ApiProperty("Item", &M::Item),
        ApiProperty("IsEligibleForDiscount", &M::IsEligibleForDiscount),
        ApiProperty("Categories", &M::Categories),
    };
    return properties;
}

inline const auto& TapiBemberApiUpdatedOrderLine::Properties()
{
    using M = TapiBemberApiUpdatedOrderLine;
    static const auto properties = std::tuple{
        ApiProperty("OriginalOrderline", &M::OriginalOrderline),
        ApiProperty("OrderLineId", &M::OrderLineId),
        ApiProperty("UpdatedUnitPrice", &M::UpdatedUnitPrice),
        ApiProperty("AppliedCouponId", &M::AppliedCouponId),
    };
    return properties;
}

inline const auto& TapiBemberApiAppliedCoupon::Properties()
{
    using M = TapiBemberApiAppliedCoupon;
    static const auto properties = std::tuple{
        ApiProperty("CouponId", &M::CouponId),
        ApiProperty("CouponDescription", &M::CouponDescription),
    };
    return properties;
}

inline const auto& TapiBemberApiUpdatedBasket::Properties()
{
    using M = TapiBemberApiUpdatedBasket;
    static const auto properties = std::tuple{
        ApiProperty("Total", &M::Total),
        ApiProperty("UpdatedOrderLines", &M::UpdatedOrderLines),
        ApiProperty("AppliedCoupons", &M::AppliedCoupons),
    };
    return properties;
}

inline const auto& TapiBemberApiEnrollmentStatus::Properties()
{
    using M = TapiBemberApiEnrollmentStatus;
    static const auto properties = std::tuple{
        ApiProperty("EnrollmentStatus", &M::EnrollmentStatus),
        ApiProperty("ShouldBeAskedForEnrollment", &M::ShouldBeAskedForEnrollment),
    };
    return properties;
}

inline const auto& TapiBemberApiApplyCouponsResponse::Properties()
{
    using M = TapiBemberApiApplyCouponsResponse;
    static const auto properties = std::tuple{
        ApiProperty("OfferId", &M::OfferId),
        ApiProperty("MerchantId", &M::MerchantId),
        ApiProperty("TerminalId", &M::TerminalId),
        ApiProperty("ShopId", &M::ShopId),
        ApiProperty("Currency", &M::Currency),
        ApiProperty("UpdatedBasket", &M::UpdatedBasket),
        ApiProperty("CustomerToken", &M::CustomerToken),
        ApiProperty("Timestamp", &M::Timestamp),
        ApiProperty("OriginalTimestamp", &M::OriginalTimestamp),
        ApiProperty("EnrollmentStatus", &M::EnrollmentStatus),
    };
    return properties;
}

inline const auto& TapiBemberApiEnrollCustomerRequest::Properties()
{
    using M = TapiBemberApiEnrollCustomerRequest;
    static const auto properties = std::tuple{
        ApiProperty("PhoneNumber", &M::PhoneNumber),
        ApiProperty("Token", &M::Token),
        ApiProperty("ShopId", &M::ShopId),
    };
    return properties;
}

inline const auto& TapiBemberApiConfirmPurchaseRequest::Properties()
{
    using M = TapiBemberApiConfirmPurchaseRequest;
    static const auto properties = std::tuple{
        ApiProperty("OfferId", &M::OfferId),
        ApiProperty("Token", &M::Token),
        ApiProperty("ShopId", &M::ShopId),
        ApiProperty("OverrideBasket", &M::OverrideBasket),
        ApiProperty("OverrideReason", &M::OverrideReason),
        ApiProperty("AcceptEnrollment", &M::AcceptEnrollment),
        ApiProperty("DeclineEnrollment", &M::DeclineEnrollment),
    };
    return properties;
}

inline const auto& TapiBemberApiEnrollmentCustomerResponse::Properties()
{
    using M = TapiBemberApiEnrollmentCustomerResponse;
    static const auto properties = std::tuple{
        ApiProperty("CustomerId", &M::CustomerId),
        ApiProperty("EnrollmentStatus", &M::EnrollmentStatus),
        ApiProperty("TermsAndConditionsToken", &M::TermsAndConditionsToken),
    };
    return properties;
}

inline const auto& TapiBemberApiConfirmPurchaseResponse::Properties()
{
    using M = TapiBemberApiConfirmPurchaseResponse;
    static const auto properties = std::tuple{
        ApiProperty("PurchaseStatus", &M::PurchaseStatus),
        ApiProperty("EnrollCustomerResponse", &M::EnrollCustomerResponse),
    };
    return properties;
}
