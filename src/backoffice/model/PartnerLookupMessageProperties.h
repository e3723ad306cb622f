/*
 * Lists the fields a visitor meets in three independent look-ups: Peppol participants,
 * organisational structures and the Intouch directory. Each has a request and a reply that holds
 * its hits in a list; the Peppol reply nests deepest, from match to participant id and entities.
 * The functions are static and pass member pointers, so the same list works for any object of its
 * message type.
 */
#pragma once

#include "backoffice/model/PartnerLookupMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiPeppolParticipantRequest::VisitProperties(Visit&& visit)
{
    using M = TapiPeppolParticipantRequest;
    visit("PeppolId", &M::PeppolId);
}

template <class Visit> void TapiParticipantIDDto::VisitProperties(Visit&& visit)
{
    using M = TapiParticipantIDDto;
    // These two names start in lower case, as their members do, unlike the other names listed
    // here.
    visit("scheme", &M::scheme);
    visit("value", &M::value);
}

template <class Visit> void TapiEntityDto::VisitProperties(Visit&& visit)
{
    using M = TapiEntityDto;
    // An entity can have several names. The list can be null, and so can each text in it.
    visit("Name", &M::Name);
    visit("CountryCode", &M::CountryCode);
    visit("GeoInfo", &M::GeoInfo);
}

template <class Visit> void TapiParticipantMatchDto::VisitProperties(Visit&& visit)
{
    using M = TapiParticipantMatchDto;
    visit("ParticipantID", &M::ParticipantID);
    visit("Entities", &M::Entities);
}

template <class Visit> void TapiPeppolParticipantResponse::VisitProperties(Visit&& visit)
{
    using M = TapiPeppolParticipantResponse;
    visit("Success", &M::Success);
    // Separate from Success: a look-up that worked for an id that is no participant has Success
    // true and Valid false.
    visit("Valid", &M::Valid);
    visit("ParticipantMatches", &M::ParticipantMatches);
}

template <class Visit> void TapiOrganizationalStructureRequest::VisitProperties(Visit&& visit)
{
    using M = TapiOrganizationalStructureRequest;
    visit("DepartmentId", &M::DepartmentId);
    visit("CashPointId", &M::CashPointId);
    // Has three states: true, false and unset, so leaving it out differs from asking for false.
    visit("VisibleInPOS", &M::VisibleInPOS);
}

template <class Visit> void TapiOrganizationalStructureDto::VisitProperties(Visit&& visit)
{
    using M = TapiOrganizationalStructureDto;
    visit("Id", &M::Id);
    visit("Name", &M::Name);
}

template <class Visit> void TapiOrganizationalStructureResponse::VisitProperties(Visit&& visit)
{
    using M = TapiOrganizationalStructureResponse;
    visit("OrganizationalStructures", &M::OrganizationalStructures);
}

template <class Visit> void TapiIntouchQueryRequest::VisitProperties(Visit&& visit)
{
    using M = TapiIntouchQueryRequest;
    visit("Query", &M::Query);
}

template <class Visit> void TapiVCard::VisitProperties(Visit&& visit)
{
    using M = TapiVCard;
    visit("Name", &M::Name);
    visit("Id", &M::Id);
    visit("Address", &M::Address);
    visit("PostalCode", &M::PostalCode);
    visit("City", &M::City);
    visit("PhoneNumber", &M::PhoneNumber);
    visit("Email", &M::Email);
    visit("Url", &M::Url);
}

template <class Visit> void TapiIntouchSearchResponse::VisitProperties(Visit&& visit)
{
    using M = TapiIntouchSearchResponse;
    visit("Success", &M::Success);
    visit("ErrorMessage", &M::ErrorMessage);
    visit("SearchResults", &M::SearchResults);
}
