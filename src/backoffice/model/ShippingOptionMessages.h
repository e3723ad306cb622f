#pragma once

#include "backoffice/model/AddressMessages.h"

// The kind of delivery of a shipping option. The back office names no members; hand-out in a shop, whose
// pick-up point is then the shop's internal customer id, is the only one the till acts on.
enum class TapiShippingType : quint8
{
    HandOutInShop = 1
};

// One line of goods to deliver.
struct TapiShippingOptionRequestLineDto final : TapiMessage<TapiShippingOptionRequestLineDto>
{
    TNullable<QString> ProductItemId;
    double OrderCount = 0.0;
    Money PriceIncVat;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShippingOptionRequestLineDto>;
using IapiShippingOptionRequestLineDto = std::shared_ptr<TapiShippingOptionRequestLineDto>;

// The body of "ShippingOptions/GetShippingOptions": where, to whom and what to deliver.
struct TapiShippingOptionRequestDto final : TapiMessage<TapiShippingOptionRequestDto>
{
    IapiAddressDto Address;
    TNullable<QString> DiscountCardId;
    TNullable<QString> CurrencyId;
    TNullable<int> CustomerId;
    TNullable<int> InternalCustomerId;
    TapiList<TNullable<QString>> ShippingOptionIds;
    TapiList<IapiShippingOptionRequestLineDto> ShippingOptionRequestLines;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShippingOptionRequestDto>;
using IapiShippingOptionRequestDto = std::shared_ptr<TapiShippingOptionRequestDto>;

// One pick-up point of a shipping option.
struct TapiShippingOptionDropPoint final : TapiMessage<TapiShippingOptionDropPoint>
{
    TNullable<QString> Id;
    TNullable<QString> DepartmentId;
    IapiAddress Address;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShippingOptionDropPoint>;
using IapiShippingOptionDropPoint = std::shared_ptr<TapiShippingOptionDropPoint>;

// One shipping option with its pick-up points.
struct TapiShippingOptionResponseLineDto final : TapiMessage<TapiShippingOptionResponseLineDto>
{
    TNullable<QString> ShippingId;
    TNullable<QString> Name;
    Money PriceIncVat;
    Percent Vat;
    TNullable<QString> ProductItemId;
    TNullable<QString> ExternalId;
    TNullable<QString> Code;
    TapiShippingType ShippingType = TapiShippingType(0);
    TNullable<bool> ValidForInternet;
    TapiList<IapiShippingOptionDropPoint> ShippingOptionDropPoints;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShippingOptionResponseLineDto>;
using IapiShippingOptionResponseLineDto = std::shared_ptr<TapiShippingOptionResponseLineDto>;

// The reply of "ShippingOptions/GetShippingOptions".
struct TapiShippingOptionResponseDto final : TapiMessage<TapiShippingOptionResponseDto>
{
    bool Success = false;
    TNullable<QString> ErrorMessage;
    TapiList<IapiShippingOptionResponseLineDto> ShippingOptionResponseLines;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShippingOptionResponseDto>;
using IapiShippingOptionResponseDto = std::shared_ptr<TapiShippingOptionResponseDto>;

// Only options marked valid for the internet are offered; an option that does not say is not.
bool IsOfferedShippingOption(const TapiShippingOptionResponseLineDto& option);

// What a failed reply is reported as: the back office's reason, or a text of our own when it gave none.
QString ShippingOptionsFailureText(const TapiShippingOptionResponseDto& response);
