#pragma once

#include "backoffice/model/ShippingPartnerMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiConsignorShippingOption::Properties()
{
    using M = TapiConsignorShippingOption;
    static const auto properties = std::tuple{
        ApiProperty("LumoraShippingOptionId", &M::LumoraShippingOptionId),
        ApiProperty("WebShopProductId", &M::WebShopProductId),
        ApiProperty("ConceptId", &M::ConceptId),
        ApiProperty("Price", &M::Price),
        ApiProperty("CurrencyCode", &M::CurrencyCode),
        ApiProperty("DeliveryTime", &M::DeliveryTime),
        ApiProperty("Name", &M::Name),
        ApiProperty("Description", &M::Description),
        ApiProperty("InfoFromCarrier", &M::InfoFromCarrier),
        ApiProperty("SupportsPickDropPoint", &M::SupportsPickDropPoint),
    };
    return properties;
}

inline const auto& TapiConsignorShippingOptionResponse::Properties()
{
    using M = TapiConsignorShippingOptionResponse;
    static const auto properties = std::tuple{
        ApiProperty("Success", &M::Success),
        ApiProperty("ErrorMessage", &M::ErrorMessage),
        ApiProperty("ShippingOptions", &M::ShippingOptions),
        ApiProperty("ParcelDescription", &M::ParcelDescription),
    };
    return properties;
}

inline const auto& TapiConfignorPickupPointDto::Properties()
{
    using M = TapiConfignorPickupPointDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("Address", &M::Address),
    };
    return properties;
}

inline const auto& TapiConsignorPickupPointResponse::Properties()
{
    static const auto properties =
        std::tuple{ApiProperty("PickupPoints", &TapiConsignorPickupPointResponse::PickupPoints)};
    return properties;
}

inline const auto& TapiBringPickupPointDto::Properties()
{
    using M = TapiBringPickupPointDto;
    static const auto properties = std::tuple{
        ApiProperty("Id", &M::Id),
        ApiProperty("UnitId", &M::UnitId),
        ApiProperty("Name", &M::Name),
        ApiProperty("Address", &M::Address),
        ApiProperty("PostalCode", &M::PostalCode),
        ApiProperty("City", &M::City),
        ApiProperty("CountryCode", &M::CountryCode),
        ApiProperty("Municipality", &M::Municipality),
        ApiProperty("County", &M::County),
        ApiProperty("VisitingAddress", &M::VisitingAddress),
        ApiProperty("VisitingPostalCode", &M::VisitingPostalCode),
        ApiProperty("VisitingCity", &M::VisitingCity),
        ApiProperty("OpeningHoursNorwegian", &M::OpeningHoursNorwegian),
        ApiProperty("OpeningHoursEnglish", &M::OpeningHoursEnglish),
        ApiProperty("OpeningHoursFinnish", &M::OpeningHoursFinnish),
        ApiProperty("OpeningHoursDanish", &M::OpeningHoursDanish),
        ApiProperty("OpeningHoursSwedish", &M::OpeningHoursSwedish),
        ApiProperty("Latitude", &M::Latitude),
        ApiProperty("Longitude", &M::Longitude),
        ApiProperty("UtmX", &M::UtmX),
        ApiProperty("UtmY", &M::UtmY),
        ApiProperty("PostenMapsLink", &M::PostenMapsLink),
        ApiProperty("GoogleMapsLink", &M::GoogleMapsLink),
        ApiProperty("DistanceInKm", &M::DistanceInKm),
        ApiProperty("DistanceType", &M::DistanceType),
        ApiProperty("PickupPointType", &M::PickupPointType),
        ApiProperty("AdditionalServiceCode", &M::AdditionalServiceCode),
        ApiProperty("RouteMapsLink", &M::RouteMapsLink),
        ApiProperty("LocationDescription", &M::LocationDescription),
    };
    return properties;
}

inline const auto& TapiBringPickupPointResponse::Properties()
{
    static const auto properties =
        std::tuple{ApiProperty("PickupPoints", &TapiBringPickupPointResponse::PickupPoints)};
    return properties;
}
