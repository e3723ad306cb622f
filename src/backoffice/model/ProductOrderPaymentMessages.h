#pragma once

#include "backoffice/model/ApiMessage.h"

// The state of a payment on a product order. The back office names no members; a voided payment counts for
// nothing and is the only state the till acts on.
enum class TapiProductOrderPaymentStatus : quint8
{
    Void = 5
};

// One payment registered on a product order.
struct TapiProductOrderPaymentDto final : TapiMessage<TapiProductOrderPaymentDto>
{
    int Id = 0;
    int OrderId = 0;
    TapiProductOrderPaymentStatus Status = TapiProductOrderPaymentStatus(0);
    Money Amount;
    Money ConfirmedAmount;
    QDateTime Inserted = ApiDateTime::zero();
    TNullable<QString> Notes;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderPaymentDto>;
using IapiProductOrderPaymentDto = std::shared_ptr<TapiProductOrderPaymentDto>;

// One parcel sent for a product order.
struct TapiShippingPackageDto final : TapiMessage<TapiShippingPackageDto>
{
    TNullable<QString> Id;
    int OrderId = 0;
    TNullable<QString> ShipmentId;
    QDateTime Inserted = ApiDateTime::zero();
    TNullable<int> CarrierId;
    TNullable<int> DtoVersion{0};

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShippingPackageDto>;
using IapiShippingPackageDto = std::shared_ptr<TapiShippingPackageDto>;

// The reply of "ProductOrder/GetProductOrderReturnFee": the fee as a product with its prices.
struct TapiProductOrderReturnFeeResponseDto final : TapiMessage<TapiProductOrderReturnFeeResponseDto>
{
    TNullable<QString> ProductItemId;
    TNullable<QString> Name;
    Money CurrencyPriceExVat;
    Money CurrencyPriceIncVat;
    Percent Vat;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductOrderReturnFeeResponseDto>;
using IapiProductOrderReturnFeeResponseDto = std::shared_ptr<TapiProductOrderReturnFeeResponseDto>;

// Bodies that the back office defines and the till never fills.
using IapiProductOrderReturnDto = std::shared_ptr<TapiOpaqueRequest<struct TapiProductOrderReturnDtoTag>>;
using IapiProductOrderReturnFeeRequestDto =
    std::shared_ptr<TapiOpaqueRequest<struct TapiProductOrderReturnFeeRequestDtoTag>>;
