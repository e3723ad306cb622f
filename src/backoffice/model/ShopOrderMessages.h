/*
 * Holds one receipt as a tree of plain records: the order carries lists of lines, payments,
 * returns, reasons, signatures and connections, and each line carries its own reasons, texts and
 * coupons. Children are held through shared_ptr, so a change made through one holder is seen by
 * the others. Each record derives from TapiMessage of itself and offers it a field list,
 * VisitProperties, which is only declared here. The bodies sit in the properties header, so code
 * that merely fills or reads a receipt need not compile them.
 */
#pragma once

#include "backoffice/model/DiscountCardMessages.h"
#include "backoffice/model/ShopOrderLinkMessages.h"
#include "backoffice/model/ShopOrderPaymentMessages.h"

// A reason recorded for a receipt line.
struct TapiShopOrderLineReasonDto final : TapiMessage<TapiShopOrderLineReasonDto>
{
    int ReasonId = 0;
    int OrderLineId = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;

    // Static because it hands out member names and pointers to members, not the values of one
    // object. A source file that calls it with a new visitor type must include the properties
    // header, or the link fails for want of a body.
    template <class Visit> static void VisitProperties(Visit&& visit);
};
// Stops including files from instantiating the base's non-inline members themselves, which would
// need the VisitProperties body. The matching definition stands in the family's source file; a new
// message needs both lines, as this one alone leaves unresolved symbols.
extern template class TapiMessage<TapiShopOrderLineReasonDto>;
using IapiShopOrderLineReasonDto = std::shared_ptr<TapiShopOrderLineReasonDto>;

// A text attached to a receipt line.
struct TapiShopOrderLineTextDto final : TapiMessage<TapiShopOrderLineTextDto>
{
    int OrderLineId = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    TNullable<QString> Name;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopOrderLineTextDto>;
using IapiShopOrderLineTextDto = std::shared_ptr<TapiShopOrderLineTextDto>;

// A coupon redeemed on a receipt line.
struct TapiShopOrderLineCouponDto final : TapiMessage<TapiShopOrderLineCouponDto>
{
    TNullable<QString> CouponId;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    int ProductItemSaleId = 0;
    int Activated = 0;
    int InitialCount = 0;
    int UseCount = 0;
    // Can be left unset, unlike the counts above, which start at 0.
    TNullable<QDateTime> UsedTimeStamp;
    int OrderLineId = 0;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopOrderLineCouponDto>;
using IapiShopOrderLineCouponDto = std::shared_ptr<TapiShopOrderLineCouponDto>;

// One line of a receipt. The till sends quantity, unit price, VAT rate and discount; the sums, discounts and
// Currency amounts come only from the back office. The spellings InclVat/IncVat and "costprice" are the
// wire's own.
struct TapiShopOrderLineDto final : TapiMessage<TapiShopOrderLineDto>
{
    int Id = 0;
    int CustomerId = 0;
    TNullable<QString> PosPointId;
    int OrderId = 0;
    TNullable<QString> ItemId;
    TNullable<QString> ItemName;
    Quantity OrderCount;
    Money PriceIncVat;
    Percent Vat;
    Percent DiscountPercent;
    Money Costprice;
    // Three states: unset, false and true. Upselling below is a plain bool and cannot show that it
    // was never given.
    TNullable<bool> Deleted;
    bool Upselling = false;
    TNullable<int> Status;
    TNullable<int> LumoraOrderId;
    TNullable<int> LumoraCustomerId;
    bool ViewItem = false;
    Money PriceExVat;
    Money LineTotalDiscountExVat;
    Money LineTotalExVat;
    Money LineTotalInclVat;
    Money LineTotalDiscountInclVat;
    Money LineTotalExDiscountIncVat;
    Money CurrencyPriceIncVat;
    Money CurrencyPriceExVat;
    Money CurrencyLineTotalDiscountExVat;
    Money CurrencyLineTotalExVat;
    Money CurrencyLineTotalInclVat;
    Money CurrencyLineTotalDiscountInclVat;
    Money CurrencyLineTotalExDiscountIncVat;
    // These three lists are the lowest level of the receipt tree; their elements name their line
    // again through OrderLineId, which nothing here keeps equal to Id.
    TapiList<IapiShopOrderLineReasonDto> ShopOrderLineReasonDtos;
    TapiList<IapiShopOrderLineTextDto> ShopOrderLineTextDtos;
    TapiList<IapiShopOrderLineCouponDto> ShopOrderLineCouponDtos;
    TNullable<QString> UniqueId;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopOrderLineDto>;
using IapiShopOrderLineDto = std::shared_ptr<TapiShopOrderLineDto>;

// One receipt as the back office stores it: body and reply of "ShopOrder/Create", and the elements of the
// query replies. The four totals come only from the back office.
struct TapiShopOrderDto final : TapiMessage<TapiShopOrderDto>
{
    int Id = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    int CustomerId = 0;
    // A default QDateTime would be invalid in Qt, so both order dates start from the API's zero
    // value instead.
    QDateTime OrderDate = ApiDateTime::zero();
    QDateTime OrderDateCompleted = ApiDateTime::zero();
    TNullable<QString> EmployeeId;
    TNullable<QString> DiscountCardId;
    TNullable<QString> DiscountEmployeeId;
    TNullable<QString> StatisticsEmployeeId;
    TNullable<QString> Requisition;
    TNullable<QString> RequisitionName;
    TNullable<int> RequisitionId;
    TNullable<QString> PostalCode;
    TNullable<QString> Phone;
    int Status = 0;
    TNullable<int> ReconcileId;
    TapiList<IapiShopOrderLineDto> ShopOrderLineCollection;
    TapiList<IapiShopOrderPaymentDto> ShopOrderPaymentCollection;
    TapiList<IapiShopOrderReturnDto> ShopOrderReturnCollection;
    TapiList<IapiShopOrderReasonDto> ShopOrderReasonDtos;
    TapiList<IapiShopOrderSignatureDto> ShopOrderSignatureDtos;
    TapiList<IapiShopOrderConnectionDto> ShopOrderConnectionDtos;
    Money OrderTotalIncVat;
    Money OrderTotalCurrencyIncVat;
    Money OrderTotalExVat;
    TNullable<QString> ReceiptId;
    Money OrderTotalExDiscountIncVat;
    TNullable<QString> NiuCustomerQrCode;
    TNullable<QString> NiuCouponCode;
    bool IsStocktaking = false;
    TNullable<int> ProductOrderId;
    TNullable<QString> BarCode;
    // A null pointer until a card is assigned, so check it before use.
    IapiPosDiscountCardDto PosDiscountCardDto;
    TNullable<bool> SimpleLogonUsed;
    // Starts at 4 although it is nullable, so a newly built order carries version 4 unless the
    // field is overwritten or cleared.
    TNullable<int> DtoVersion{4};

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopOrderDto>;
using IapiShopOrderDto = std::shared_ptr<TapiShopOrderDto>;
