#pragma once

#include "backoffice/model/ApiMessage.h"

class IniAccess;

// The product of a basket line.
struct TapiBemberApiItem final : TapiMessage<TapiBemberApiItem>
{
    TNullable<QString> Id; // the product number
    TNullable<QString> Label_;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiBemberApiItem>;
using IapiBemberApiItem = std::shared_ptr<TapiBemberApiItem>;

// A product category: the till sends the product group.
struct TapiBemberApiCategory final : TapiMessage<TapiBemberApiCategory>
{
    TNullable<QString> Id;
    TNullable<QString> Label_;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiBemberApiCategory>;
using IapiBemberApiCategory = std::shared_ptr<TapiBemberApiCategory>;

// The price and discount facts of a basket line, discounts in percent.
struct TapiBemberApiOrderLineData final : TapiMessage<TapiBemberApiOrderLineData>
{
    TNullable<Money> NormalUnitPrice;
    TNullable<Percent> CurrentDiscount;
    TNullable<Percent> MaxDiscount;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiBemberApiOrderLineData>;
using IapiBemberApiOrderLineData = std::shared_ptr<TapiBemberApiOrderLineData>;

// One line of a basket, prices including VAT.
struct TapiBemberApiOrderLine final : TapiMessage<TapiBemberApiOrderLine>
{
    TNullable<QString> OrderLineId; // the receipt line, returned by the updated lines
    Money UnitPrice;
    Quantity NumberOfItems;
    Percent SalesTax;
    TNullable<Money> Total;
    TNullable<bool> IsEligibleForDiscount;
    IapiBemberApiItem Item;
    TapiList<IapiBemberApiCategory> Categories;
    IapiBemberApiOrderLineData OrderLineData;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiBemberApiOrderLine>;
using IapiBemberApiOrderLine = std::shared_ptr<TapiBemberApiOrderLine>;

// A basket: the sale sent for coupons, or a basket that overrides the offer's.
struct TapiBemberApiBasket final : TapiMessage<TapiBemberApiBasket>
{
    Money Total;
    TapiList<IapiBemberApiOrderLine> OrderLines;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiBemberApiBasket>;
using IapiBemberApiBasket = std::shared_ptr<TapiBemberApiBasket>;

// The body of "Bember/ApplyCoupons". Timestamp is a text here, not a date-time.
struct TapiBemberApiApplyCouponsRequest final : TapiMessage<TapiBemberApiApplyCouponsRequest>
{
    TNullable<QString> SessionId;
    TNullable<bool> IsFinalBasket;
    TNullable<QString> MerchantId;
    TNullable<QString> TerminalId;
    TNullable<QString> ShopId;
    TNullable<QString> Timestamp;
    TNullable<QString> CustomerToken;
    TNullable<QString> Currency;
    TNullable<QString> OperatorId;
    TNullable<QString> OperatorName;
    IapiBemberApiBasket Basket;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiBemberApiApplyCouponsRequest>;
using IapiBemberApiApplyCouponsRequest = std::shared_ptr<TapiBemberApiApplyCouponsRequest>;

// A basket line as the service received it.
struct TapiBemberApiOriginalOrderLine final : TapiMessage<TapiBemberApiOriginalOrderLine>
{
    TNullable<QString> OrderLineId;
    Money UnitPrice;
    Quantity NumberOfItems;
    Money Total;
    Percent SalesTax;
    IapiBemberApiItem Item;
    bool IsEligibleForDiscount = false;
    TapiList<IapiBemberApiCategory> Categories;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiBemberApiOriginalOrderLine>;
using IapiBemberApiOriginalOrderLine = std::shared_ptr<TapiBemberApiOriginalOrderLine>;

// A basket line after the coupons: its new unit price and the coupon that gave it.
struct TapiBemberApiUpdatedOrderLine final : TapiMessage<TapiBemberApiUpdatedOrderLine>
{
    IapiBemberApiOriginalOrderLine OriginalOrderline;
    TNullable<QString> OrderLineId;
    Money UpdatedUnitPrice;
    TNullable<QString> AppliedCouponId;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiBemberApiUpdatedOrderLine>;
using IapiBemberApiUpdatedOrderLine = std::shared_ptr<TapiBemberApiUpdatedOrderLine>;

// A coupon applied to the basket.
struct TapiBemberApiAppliedCoupon final : TapiMessage<TapiBemberApiAppliedCoupon>
{
    TNullable<QString> CouponId;
    TNullable<QString> CouponDescription;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiBemberApiAppliedCoupon>;
using IapiBemberApiAppliedCoupon = std::shared_ptr<TapiBemberApiAppliedCoupon>;

// The basket after the member's coupons.
struct TapiBemberApiUpdatedBasket final : TapiMessage<TapiBemberApiUpdatedBasket>
{
    Money Total;
    TapiList<IapiBemberApiUpdatedOrderLine> UpdatedOrderLines;
    TapiList<IapiBemberApiAppliedCoupon> AppliedCoupons;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiBemberApiUpdatedBasket>;
using IapiBemberApiUpdatedBasket = std::shared_ptr<TapiBemberApiUpdatedBasket>;

// Whether the customer is to be asked to join the membership.
struct TapiBemberApiEnrollmentStatus final : TapiMessage<TapiBemberApiEnrollmentStatus>
{
    TNullable<QString> EnrollmentStatus;
    bool ShouldBeAskedForEnrollment = false;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiBemberApiEnrollmentStatus>;
using IapiBemberApiEnrollmentStatus = std::shared_ptr<TapiBemberApiEnrollmentStatus>;

// The reply of "Bember/ApplyCoupons".
struct TapiBemberApiApplyCouponsResponse final : TapiMessage<TapiBemberApiApplyCouponsResponse>
{
    TNullable<QString> OfferId; // confirmed after the payment
    TNullable<QString> MerchantId;
    TNullable<QString> TerminalId;
    TNullable<QString> ShopId;
    TNullable<QString> Currency;
    IapiBemberApiUpdatedBasket UpdatedBasket;
    TNullable<QString> CustomerToken;
    TNullable<QDateTime> Timestamp;
    TNullable<QDateTime> OriginalTimestamp;
    IapiBemberApiEnrollmentStatus EnrollmentStatus;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiBemberApiApplyCouponsResponse>;
using IapiBemberApiApplyCouponsResponse = std::shared_ptr<TapiBemberApiApplyCouponsResponse>;

// A customer's answer to the membership: the phone number to enrol.
struct TapiBemberApiEnrollCustomerRequest final : TapiMessage<TapiBemberApiEnrollCustomerRequest>
{
    TNullable<QString> PhoneNumber;
    TNullable<QString> Token;
    TNullable<QString> ShopId;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiBemberApiEnrollCustomerRequest>;
using IapiBemberApiEnrollCustomerRequest = std::shared_ptr<TapiBemberApiEnrollCustomerRequest>;

// The body of "Bember/ConfirmPurchase".
struct TapiBemberApiConfirmPurchaseRequest final : TapiMessage<TapiBemberApiConfirmPurchaseRequest>
{
    TNullable<QString> OfferId;
    TNullable<QString> Token;
    TNullable<QString> ShopId;
    IapiBemberApiBasket OverrideBasket;
    TNullable<QString> OverrideReason;
    IapiBemberApiEnrollCustomerRequest AcceptEnrollment;
    IapiBemberApiEnrollCustomerRequest DeclineEnrollment;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiBemberApiConfirmPurchaseRequest>;
using IapiBemberApiConfirmPurchaseRequest = std::shared_ptr<TapiBemberApiConfirmPurchaseRequest>;

// The outcome of an enrolment: the new member's id.
struct TapiBemberApiEnrollmentCustomerResponse final : TapiMessage<TapiBemberApiEnrollmentCustomerResponse>
{
    TNullable<QString> CustomerId;
    TNullable<QString> EnrollmentStatus;
    TNullable<QString> TermsAndConditionsToken;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiBemberApiEnrollmentCustomerResponse>;
using IapiBemberApiEnrollmentCustomerResponse = std::shared_ptr<TapiBemberApiEnrollmentCustomerResponse>;

// The reply of "Bember/ConfirmPurchase".
struct TapiBemberApiConfirmPurchaseResponse final : TapiMessage<TapiBemberApiConfirmPurchaseResponse>
{
    TNullable<QString> PurchaseStatus;
    IapiBemberApiEnrollmentCustomerResponse EnrollCustomerResponse;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiBemberApiConfirmPurchaseResponse>;
using IapiBemberApiConfirmPurchaseResponse = std::shared_ptr<TapiBemberApiConfirmPurchaseResponse>;

// The merchant id the till names to the coupon service: "Bember"/"MerchantId", "Kavel" by default.
QString BemberMerchantId(const IniAccess& ini);

// One receipt line as the coupon service sees it.
struct TBemberSaleLine
{
    int orderLineId = 0;
    Money unitPrice;
    Quantity quantity;
    Percent vatRate;
    Money lineTotal; // after discount
    QString productId;
    QString description;
    TNullable<QString> productGroupId; // none when the product is not in the product table
    Money recommendedPrice;
    Percent discount;
    Percent maxDiscount;
};

// The open sale as the coupon service sees it.
struct TBemberSale
{
    int receiptId = 0;
    int shopId = 0; // the till's department as an internal customer
    QString merchantId;
    QString currencyId; // the shop's currency
    QString customerToken;
    QString operatorId;
    QString operatorName;
    QList<TBemberSaleLine> lines;
};

// The sale as a final basket: the lines whose quantity is above 0, in receipt order, totalled.
IapiBemberApiApplyCouponsRequest BemberApplyCouponsRequest(const TBemberSale& sale);

// The confirmation of the kept offer after the payment, with the enrolment when the customer accepted it
// (a phone number given); none when no offer is kept.
IapiBemberApiConfirmPurchaseRequest
BemberConfirmPurchaseRequest(const IapiBemberApiApplyCouponsResponse& keptOffer, const QString& customerToken,
                             int shopId, const TNullable<QString>& enrolmentPhoneNumber);
