#pragma once

#include "backoffice/model/AddressMessages.h"
#include "backoffice/model/CustomerRecordMessages.h"
#include "backoffice/model/ProductOrderPaymentMessages.h"

// One line of a product order. Data keeps the sale line's number under "POS_Ol_Id" for orders built
// from a sale.
struct TapiProductOrderLineDto final : TapiMessage<TapiProductOrderLineDto>
{
    Money DiscountedPrice;
    Money DiscountedPriceIncVat;
    Money PriceIncVat;
    Money CurrencyPriceIncVat;
    Money DiscountedCurrencyPrice;
    Money DiscountedCurrencyPriceIncVat;
    int Id = 0;
    TNullable<int> ParentId;
    int OrderId = 0;
    TNullable<QString> ItemId;
    Money Price;
    TNullable<Percent> DiscountPercent;
    TNullable<Money> CostPrice;
    double OrderCount = 0.0;
    TNullable<double> DeliverCount;
    TNullable<double> PickedCount;
    TNullable<QString> ItemName;
    bool VatCalculate = false;
    Percent Vat;
    double UnitsPrItem = 0.0;
    TNullable<QString> UnitName;
    TNullable<Money> CurrencyPrice;
    ApiJsonObjectPtr Data;
    bool IsShipping = false;
    TNullable<int> DtoVersion{1};

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiProductOrderLineDto>;
using IapiProductOrderLineDto = std::shared_ptr<TapiProductOrderLineDto>;

// One product order of the back office. The nine totals belong to the back office: the till sends back
// what it received, 0 on a new order.
struct TapiProductOrderDto final : TapiMessage<TapiProductOrderDto>
{
    int Id = 0;
    int CustomerId = 0;
    int StatusId = 0;
    int TypeId = 0;
    int TypeExId = 0;
    TNullable<int> CustomerToId;
    int CustomerFromId = 0;
    int CustomerOwnerId = 0;
    TNullable<int> PriceId;
    TNullable<QString> EmployeeId;
    TNullable<QString> CurrencyId;
    double CurrencyRate = 0.0;
    TNullable<QString> PaymentId;
    TNullable<QString> ShippingId;
    Money ShippingCost;
    bool OverrideShippingCalculation = false;
    TNullable<QString> ShopReference;
    TNullable<QString> CustomerReference;
    TNullable<QString> Info;
    TNullable<QString> InternalInfo;
    bool VatCalculate = false;
    Percent Vat;
    TNullable<int> InvoiceId;
    TNullable<QDateTime> InvoiceDate;
    TNullable<QDateTime> DueDate;
    QDateTime OrderDate = ApiDateTime::zero();
    QDateTime ExecutedDate = ApiDateTime::zero();
    TNullable<QDateTime> DeliveryDateFrom;
    TNullable<QString> ContactPhone;
    TNullable<QString> ContactEmail;
    TNullable<QString> PosEmployeeId;
    TNullable<int> CustomerIdCollectAtStore;
    TNullable<int> CustomerIdRegisteredAt;
    TNullable<QString> PickupPointId;
    TNullable<QString> PickupPointName;
    IapiAddressDto PickupPointAddress;
    int ParcelCount = 0;
    TNullable<int> SalesChannelId;
    ApiJsonObjectPtr Data;
    IapiCustomerDto Customer;
    TapiList<IapiProductOrderLineDto> OrderLines;
    TapiList<IapiAddressDto> Addresses;
    TapiList<IapiProductOrderPaymentDto> Payments;
    TNullable<bool> IsCustomerPurchaseOrder;
    TapiList<IapiShippingPackageDto> ShippingPackages;
    Money OrderTotalOrderedExDiscountIncVat;
    Money OrderTotalDeliveredExDiscountIncVat;
    Money OrderTotalOrderedExDiscountExVat;
    Money OrderTotalDeliveredExDiscountExVat;
    Money OrderTotalOrderedIncDiscountIncVat;
    Money OrderTotalDeliveredIncDiscountIncVat;
    Money OrderTotalOrderedIncDiscountExVat;
    Money OrderTotalDeliveredIncDiscountExVat;
    Money OrderCurrencyTotalOrderedIncDiscountIncVat;
    TNullable<int> DtoVersion{5};

    static const auto& Properties()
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
};
extern template class TapiMessage<TapiProductOrderDto>;
using IapiProductOrderDto = std::shared_ptr<TapiProductOrderDto>;

// The body of "ProductOrder/SaveDisplayProductOrder": changes to the shop's display-product order.
struct TapiDisplayProductOrderRequestDto final : TapiMessage<TapiDisplayProductOrderRequestDto>
{
    int InternalCustomerId = 0;
    TapiList<int> DeletedProductOrderLineIds;
    TapiList<IapiProductOrderLineDto> ProductOrderLineDtos;

    static const auto& Properties()
    {
        using M = TapiDisplayProductOrderRequestDto;
        static const auto properties = std::tuple{
            ApiProperty("InternalCustomerId", &M::InternalCustomerId),
            ApiProperty("DeletedProductOrderLineIds", &M::DeletedProductOrderLineIds),
            ApiProperty("ProductOrderLineDtos", &M::ProductOrderLineDtos),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiDisplayProductOrderRequestDto>;
using IapiDisplayProductOrderRequestDto = std::shared_ptr<TapiDisplayProductOrderRequestDto>;

// The reply of "ProductOrder/SaveDisplayProductOrder"; no list of lines means the save failed.
struct TapiDisplayProductOrderResponseDto final : TapiMessage<TapiDisplayProductOrderResponseDto>
{
    int InternalCustomerId = 0;
    TapiList<IapiProductOrderLineDto> ProductOrderLineDtos;

    static const auto& Properties()
    {
        using M = TapiDisplayProductOrderResponseDto;
        static const auto properties = std::tuple{
            ApiProperty("InternalCustomerId", &M::InternalCustomerId),
            ApiProperty("ProductOrderLineDtos", &M::ProductOrderLineDtos),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiDisplayProductOrderResponseDto>;
using IapiDisplayProductOrderResponseDto = std::shared_ptr<TapiDisplayProductOrderResponseDto>;

// How the till reads an order's StatusId. The offer mark is the bit 64 on an order in status 0; other values
// belong to the back office and travel unchanged.
namespace ProductOrderStatus {
inline constexpr int Offer = 64;
// Open orders may still be changed and paid at the till.
bool IsOpen(int statusId);
bool IsExecuted(int statusId);
bool IsInvoiced(int statusId);
bool IsOffer(int statusId);
bool IsCancelled(int statusId);
} // namespace ProductOrderStatus

// A new order as the till builds it: the logged-in employee (their number as text) is responsible for it, and
// the order's currency counts at rate 1.
IapiProductOrderDto CreateTillProductOrder(const QString& loggedInEmployeeId);

// The sum of the payments' amounts, voided payments left out.
Money PaidAmount(const TapiProductOrderDto& order);

// What the customer still owes: the total in the order's currency less every payment's confirmed amount.
Money AmountLeftToPay(const TapiProductOrderDto& order);
