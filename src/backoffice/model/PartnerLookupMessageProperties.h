#pragma once

#include "backoffice/model/PartnerLookupMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiPeppolParticipantRequest::Properties()
{
    static const auto properties =
        std::tuple{ApiProperty("PeppolId", &TapiPeppolParticipantRequest::PeppolId)};
    return properties;
}

inline const auto& TapiParticipantIDDto::Properties()
{
    static const auto properties = std::tuple{ApiProperty("scheme", &TapiParticipantIDDto::scheme),
                                              ApiProperty("value", &TapiParticipantIDDto::value)};
    return properties;
}

inline const auto& TapiEntityDto::Properties()
{
    using M = TapiEntityDto;
    static const auto properties = std::tuple{
        ApiProperty("Name", &M::Name),
        ApiProperty("CountryCode", &M::CountryCode),
        ApiProperty("GeoInfo", &M::GeoInfo),
    };
    return properties;
}

inline const auto& TapiParticipantMatchDto::Properties()
{
    using M = TapiParticipantMatchDto;
    static const auto properties =
        std::tuple{ApiProperty("ParticipantID", &M::ParticipantID), ApiProperty("Entities", &M::Entities)};
    return properties;
}

inline const auto& TapiPeppolParticipantResponse::Properties()
{
    using M = TapiPeppolParticipantResponse;
    static const auto properties = std::tuple{
        ApiProperty("Success", &M::Success),
        ApiProperty("Valid", &M::Valid),
        ApiProperty("ParticipantMatches", &M::ParticipantMatches),
    };
    return properties;
}

inline const auto& TapiOrganizationalStructureRequest::Properties()
{
    using M = TapiOrganizationalStructureRequest;
    static const auto properties = std::tuple{
        ApiProperty("DepartmentId", &M::DepartmentId),
        ApiProperty("CashPointId", &M::CashPointId),
        ApiProperty("VisibleInPOS", &M::VisibleInPOS),
    };
    return properties;
}

inline const auto& TapiOrganizationalStructureDto::Properties()
{
    static const auto properties = std::tuple{ApiProperty("Id", &TapiOrganizationalStructureDto::Id),
                                              ApiProperty("Name", &TapiOrganizationalStructureDto::Name)};
    return properties;
}

inline const auto& TapiOrganizationalStructureResponse::Properties()
{
    static const auto properties = std::tuple{ApiProperty(
        "OrganizationalStructures", &TapiOrganizationalStructureResponse::OrganizationalStructures)};
    return properties;
}

inline const auto& TapiIntouchQueryRequest::Properties()
{
    static const auto properties = std::tuple{ApiProperty("Query", &TapiIntouchQueryRequest::Query)};
    return properties;
}

inline const auto& TapiVCard::Properties()
{
    using M = TapiVCard;
    static const auto properties = std::tuple{
        ApiProperty("Name", &M::Name),       ApiProperty("Id", &M::Id),
        ApiProperty("Address", &M::Address), ApiProperty("PostalCode", &M::PostalCode),
        ApiProperty("City", &M::City),       ApiProperty("PhoneNumber", &M::PhoneNumber),
        ApiProperty("Email", &M::Email),     ApiProperty("Url", &M::Url),
    };
    return properties;
}

inline const auto& TapiIntouchSearchResponse::Properties()
{
    using M = TapiIntouchSearchResponse;
    static const auto properties = std::tuple{
        ApiProperty("Success", &M::Success),
        ApiProperty("ErrorMessage", &M::ErrorMessage),
        ApiProperty("SearchResults", &M::SearchResults),
    };
    return properties;
}
