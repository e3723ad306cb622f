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

    template <class Visit> static void VisitProperties(Visit&& visit);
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

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderDto>;
using IapiProductOrderDto = std::shared_ptr<TapiProductOrderDto>;

// The body of "ProductOrder/SaveDisplayProductOrder": changes to the shop's display-product order.
struct TapiDisplayProductOrderRequestDto final : TapiMessage<TapiDisplayProductOrderRequestDto>
{
    int InternalCustomerId = 0;
    TapiList<int> DeletedProductOrderLineIds;
    TapiList<IapiProductOrderLineDto> ProductOrderLineDtos;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiDisplayProductOrderRequestDto>;
using IapiDisplayProductOrderRequestDto = std::shared_ptr<TapiDisplayProductOrderRequestDto>;

// The reply of "ProductOrder/SaveDisplayProductOrder"; no list of lines means the save failed.
struct TapiDisplayProductOrderResponseDto final : TapiMessage<TapiDisplayProductOrderResponseDto>
{
    int InternalCustomerId = 0;
    TapiList<IapiProductOrderLineDto> ProductOrderLineDtos;

    template <class Visit> static void VisitProperties(Visit&& visit);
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

// The sum of the payments' confirmed amounts, voided payments left out.
Money ConfirmedPaidAmount(const TapiProductOrderDto& order);

// What the customer still owes: the total in the order's currency less the confirmed amount paid.
Money AmountLeftToPay(const TapiProductOrderDto& order);
