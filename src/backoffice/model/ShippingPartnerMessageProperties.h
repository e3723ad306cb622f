/*
 * Lists the fields of the Consignor and Bring messages for any visitor, as pairs of a text name
 * and a member pointer. The text is independent of the member: renaming a member leaves the name
 * the visitor gets unchanged, and changing the text changes that name without a compile error. The
 * message header only declares these templates, so a source file that instantiates them must
 * include this one.
 */
#pragma once

#include "backoffice/model/ShippingPartnerMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiConsignorShippingOption::VisitProperties(Visit&& visit)
{
    using M = TapiConsignorShippingOption;
    visit("LumoraShippingOptionId", &M::LumoraShippingOptionId);
    visit("WebShopProductId", &M::WebShopProductId);
    visit("ConceptId", &M::ConceptId);
    // Price is visited before CurrencyCode, so a visitor that works field by field does not yet
    // know the currency when it gets the amount.
    visit("Price", &M::Price);
    visit("CurrencyCode", &M::CurrencyCode);
    visit("DeliveryTime", &M::DeliveryTime);
    visit("Name", &M::Name);
    visit("Description", &M::Description);
    visit("InfoFromCarrier", &M::InfoFromCarrier);
    visit("SupportsPickDropPoint", &M::SupportsPickDropPoint);
}

template <class Visit> void TapiConsignorShippingOptionResponse::VisitProperties(Visit&& visit)
{
    using M = TapiConsignorShippingOptionResponse;
    visit("Success", &M::Success);
    visit("ErrorMessage", &M::ErrorMessage);
    visit("ShippingOptions", &M::ShippingOptions);
    visit("ParcelDescription", &M::ParcelDescription);
}

template <class Visit> void TapiConfignorPickupPointDto::VisitProperties(Visit&& visit)
{
    using M = TapiConfignorPickupPointDto;
    visit("Id", &M::Id);
    visit("DepartmentId", &M::DepartmentId);
    visit("Address", &M::Address);
}

template <class Visit> void TapiConsignorPickupPointResponse::VisitProperties(Visit&& visit)
{
    using M = TapiConsignorPickupPointResponse;
    // Unlike the shipping option reply, this one has no Success or ErrorMessage, so an empty list
    // is all it can say when there are no points.
    visit("PickupPoints", &M::PickupPoints);
}

template <class Visit> void TapiBringPickupPointDto::VisitProperties(Visit&& visit)
{
    using M = TapiBringPickupPointDto;
    visit("Id", &M::Id);
    visit("UnitId", &M::UnitId);
    visit("Name", &M::Name);
    // A nullable text here, where the Consignor point has an address message under the same name;
    // a visitor tells them apart by the pointer's type, not by the name.
    visit("Address", &M::Address);
    visit("PostalCode", &M::PostalCode);
    visit("City", &M::City);
    visit("CountryCode", &M::CountryCode);
    visit("Municipality", &M::Municipality);
    visit("County", &M::County);
    visit("VisitingAddress", &M::VisitingAddress);
    visit("VisitingPostalCode", &M::VisitingPostalCode);
    visit("VisitingCity", &M::VisitingCity);
    visit("OpeningHoursNorwegian", &M::OpeningHoursNorwegian);
    visit("OpeningHoursEnglish", &M::OpeningHoursEnglish);
    visit("OpeningHoursFinnish", &M::OpeningHoursFinnish);
    visit("OpeningHoursDanish", &M::OpeningHoursDanish);
    visit("OpeningHoursSwedish", &M::OpeningHoursSwedish);
    // Latitude and Longitude are both doubles, so pairing a name with the other's pointer would
    // still compile and swap the coordinates.
    visit("Latitude", &M::Latitude);
    visit("Longitude", &M::Longitude);
    visit("UtmX", &M::UtmX);
    visit("UtmY", &M::UtmY);
    visit("PostenMapsLink", &M::PostenMapsLink);
    visit("GoogleMapsLink", &M::GoogleMapsLink);
    visit("DistanceInKm", &M::DistanceInKm);
    visit("DistanceType", &M::DistanceType);
    visit("PickupPointType", &M::PickupPointType);
    visit("AdditionalServiceCode", &M::AdditionalServiceCode);
    visit("RouteMapsLink", &M::RouteMapsLink);
    visit("LocationDescription", &M::LocationDescription);
}

template <class Visit> void TapiBringPickupPointResponse::VisitProperties(Visit&& visit)
{
    using M = TapiBringPickupPointResponse;
    visit("PickupPoints", &M::PickupPoints);
}
