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

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiShopOrderLineReasonDto>;
using IapiShopOrderLineReasonDto = std::shared_ptr<TapiShopOrderLineReasonDto>;

// A text attached to a receipt line.
struct TapiShopOrderLineTextDto final : TapiMessage<TapiShopOrderLineTextDto>
{
    int OrderLineId = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    TNullable<QString> Name;

    static const auto& Properties()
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
    TNullable<QDateTime> UsedTimeStamp;
    int OrderLineId = 0;

    static const auto& Properties()
    {
        using M = TapiShopOrderLineCouponDto;
        static const auto properties = std::tuple{
            ApiProperty("CouponId", &M::CouponId),
            ApiProperty("DepartmentId", &M::DepartmentId),
            ApiProperty("CashPointId", &M::CashPointId),
            ApiProperty("ProductItemSaleId", &M::ProductItemSaleId),
            ApiProperty("Activated", &M::Activated),
            ApiProperty("InitialCount", &M::InitialCount),
            ApiProperty("UseCount", &M::UseCount),
            ApiProperty("UsedTimeStamp", &M::UsedTimeStamp),
            ApiProperty("OrderLineId", &M::OrderLineId),
        };
        return properties;
    }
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
    TapiList<IapiShopOrderLineReasonDto> ShopOrderLineReasonDtos;
    TapiList<IapiShopOrderLineTextDto> ShopOrderLineTextDtos;
    TapiList<IapiShopOrderLineCouponDto> ShopOrderLineCouponDtos;
    TNullable<QString> UniqueId;

    static const auto& Properties()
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
    IapiPosDiscountCardDto PosDiscountCardDto;
    TNullable<bool> SimpleLogonUsed;
    TNullable<int> DtoVersion{4};

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiShopOrderDto>;
using IapiShopOrderDto = std::shared_ptr<TapiShopOrderDto>;
