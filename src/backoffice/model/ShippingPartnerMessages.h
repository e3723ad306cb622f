/*
 * Holds the replies of the two shipping partners, Consignor and Bring, as plain data with a reply
 * struct on top and a list of shared pointers to its entries below. Each struct passes itself to
 * TapiMessage as template argument, which lets the base reach the struct's own field list through
 * VisitProperties. The field lists are defined in the properties header and the base's members are
 * instantiated in the family's source file, so users of this header compile neither. The request
 * aliases at the end differ by their tag type, which keeps one partner's request from being passed
 * as another's.
 */
#pragma once

#include "backoffice/model/AddressMessages.h"
#include "backoffice/model/ApiMessage.h"

// One shipping option that Consignor offers for a parcel.
struct TapiConsignorShippingOption final : TapiMessage<TapiConsignorShippingOption>
{
    TNullable<QString> LumoraShippingOptionId;
    TNullable<QString> WebShopProductId;
    // A plain int, so 0 also stands for "not set"; the text ids above can be unset instead.
    int ConceptId = 0;
    Money Price; // in CurrencyCode
    TNullable<QString> CurrencyCode;
    TNullable<QString> DeliveryTime; // a text, not a date-time
    TNullable<QString> Name;
    TNullable<QString> Description;
    TNullable<QString> InfoFromCarrier;
    bool SupportsPickDropPoint = false;

    // Declared without a body: a unit that calls it with this header alone compiles but fails to
    // link, unless that same instantiation exists elsewhere.
    template <class Visit> static void VisitProperties(Visit&& visit);
};
// Stops each including unit from instantiating the base's members itself. It must be matched by an
// instantiation in the source file; a new message without one gives unresolved symbols at link
// time.
extern template class TapiMessage<TapiConsignorShippingOption>;
using IapiConsignorShippingOption = std::shared_ptr<TapiConsignorShippingOption>;

// The reply of "Consignor/FindShippingOptions".
struct TapiConsignorShippingOptionResponse final : TapiMessage<TapiConsignorShippingOptionResponse>
{
    // False until set, so a reply that was never filled does not pass for a success.
    bool Success = false;
    TNullable<QString> ErrorMessage;
    TapiList<IapiConsignorShippingOption> ShippingOptions;
    TNullable<QString> ParcelDescription;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiConsignorShippingOptionResponse>;
using IapiConsignorShippingOptionResponse = std::shared_ptr<TapiConsignorShippingOptionResponse>;

// One Consignor pick-up point; "Confignor" is spelt so in its names.
struct TapiConfignorPickupPointDto final : TapiMessage<TapiConfignorPickupPointDto>
{
    TNullable<QString> Id;
    TNullable<QString> DepartmentId;
    // The address is a message with fields of its own; Bring's point spreads its address over
    // separate texts instead.
    IapiAddressDto Address;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiConfignorPickupPointDto>;
using IapiConfignorPickupPointDto = std::shared_ptr<TapiConfignorPickupPointDto>;

// The reply of "Consignor/FindPickupPoints".
struct TapiConsignorPickupPointResponse final : TapiMessage<TapiConsignorPickupPointResponse>
{
    // The entries are shared pointers, so a copied entry still refers to the same point and a
    // change through one is seen through the other.
    TapiList<IapiConfignorPickupPointDto> PickupPoints;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiConsignorPickupPointResponse>;
using IapiConsignorPickupPointResponse = std::shared_ptr<TapiConsignorPickupPointResponse>;

// One pick-up point of Bring with its opening hours and map links.
struct TapiBringPickupPointDto final : TapiMessage<TapiBringPickupPointDto>
{
    TNullable<QString> Id;
    TNullable<QString> UnitId;
    TNullable<QString> Name;
    TNullable<QString> Address; // the postal address line as text
    TNullable<QString> PostalCode;
    TNullable<QString> City;
    TNullable<QString> CountryCode;
    TNullable<QString> Municipality;
    TNullable<QString> County;
    TNullable<QString> VisitingAddress;
    TNullable<QString> VisitingPostalCode;
    TNullable<QString> VisitingCity;
    // The opening hours have one field per language, each of which may be unset, so a reader that
    // wants a fallback language has to choose it itself.
    TNullable<QString> OpeningHoursNorwegian;
    TNullable<QString> OpeningHoursEnglish;
    TNullable<QString> OpeningHoursFinnish;
    TNullable<QString> OpeningHoursDanish;
    TNullable<QString> OpeningHoursSwedish;
    // Latitude and Longitude cannot be unset: a fresh point reads 0.0, 0.0, which looks like a
    // real position. UtmX and UtmY can be told apart from missing.
    double Latitude = 0.0;
    double Longitude = 0.0;
    TNullable<QString> UtmX;
    TNullable<QString> UtmY;
    TNullable<QString> PostenMapsLink;
    TNullable<QString> GoogleMapsLink;
    // Convert before sorting or comparing: as text, "10" comes before "9".
    TNullable<QString> DistanceInKm; // a text, not a number
    TNullable<QString> DistanceType;
    TNullable<QString> PickupPointType;
    TNullable<QString> AdditionalServiceCode;
    TNullable<QString> RouteMapsLink;
    TNullable<QString> LocationDescription;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiBringPickupPointDto>;
using IapiBringPickupPointDto = std::shared_ptr<TapiBringPickupPointDto>;

// The reply of "Bring/FindPickupPoints".
struct TapiBringPickupPointResponse final : TapiMessage<TapiBringPickupPointResponse>
{
    TapiList<IapiBringPickupPointDto> PickupPoints;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiBringPickupPointResponse>;
using IapiBringPickupPointResponse = std::shared_ptr<TapiBringPickupPointResponse>;

// Bodies that the back office defines and the till never fills.
using IapiBringPickupPointRequest = std::shared_ptr<TapiOpaqueRequest<struct TapiBringPickupPointRequestTag>>;
using IapiConsignorShippingOptionRequest =
    std::shared_ptr<TapiOpaqueRequest<struct TapiConsignorShippingOptionRequestTag>>;
using IapiConsignorPickupPointRequest =
    std::shared_ptr<TapiOpaqueRequest<struct TapiConsignorPickupPointRequestTag>>;
