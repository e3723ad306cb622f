#pragma once

#include "backoffice/model/ApiMessage.h"

// The body of "Peppol/Query": a participant id as typed.
struct TapiPeppolParticipantRequest final : TapiMessage<TapiPeppolParticipantRequest>
{
    TNullable<QString> PeppolId;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPeppolParticipantRequest>;
using IapiPeppolParticipantRequest = std::shared_ptr<TapiPeppolParticipantRequest>;

// A participant's id: the identifier scheme and the value within it.
struct TapiParticipantIDDto final : TapiMessage<TapiParticipantIDDto>
{
    TNullable<QString> scheme;
    TNullable<QString> value;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiParticipantIDDto>;
using IapiParticipantIDDto = std::shared_ptr<TapiParticipantIDDto>;

// A business entity behind a participant.
struct TapiEntityDto final : TapiMessage<TapiEntityDto>
{
    TapiList<TNullable<QString>> Name;
    TNullable<QString> CountryCode;
    TNullable<QString> GeoInfo;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiEntityDto>;
using IapiEntityDto = std::shared_ptr<TapiEntityDto>;

// One participant that matched; "participantID" keeps its capitals on the wire.
struct TapiParticipantMatchDto final : TapiMessage<TapiParticipantMatchDto>
{
    IapiParticipantIDDto ParticipantID;
    TapiList<IapiEntityDto> Entities;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiParticipantMatchDto>;
using IapiParticipantMatchDto = std::shared_ptr<TapiParticipantMatchDto>;

// The reply of "Peppol/Query": whether the look-up worked and whether the id is a valid participant.
struct TapiPeppolParticipantResponse final : TapiMessage<TapiPeppolParticipantResponse>
{
    bool Success = false;
    bool Valid = false;
    TapiList<IapiParticipantMatchDto> ParticipantMatches;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPeppolParticipantResponse>;
using IapiPeppolParticipantResponse = std::shared_ptr<TapiPeppolParticipantResponse>;

// The body of "OrganizationalStructure/Query".
struct TapiOrganizationalStructureRequest final : TapiMessage<TapiOrganizationalStructureRequest>
{
    int DepartmentId = 0; // the till's department as an internal customer
    TNullable<QString> CashPointId;
    TNullable<bool> VisibleInPOS;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiOrganizationalStructureRequest>;
using IapiOrganizationalStructureRequest = std::shared_ptr<TapiOrganizationalStructureRequest>;

// One organisation form that a customer can belong to.
struct TapiOrganizationalStructureDto final : TapiMessage<TapiOrganizationalStructureDto>
{
    TNullable<QString> Id;
    TNullable<QString> Name;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiOrganizationalStructureDto>;
using IapiOrganizationalStructureDto = std::shared_ptr<TapiOrganizationalStructureDto>;

// The reply of "OrganizationalStructure/Query".
struct TapiOrganizationalStructureResponse final : TapiMessage<TapiOrganizationalStructureResponse>
{
    TapiList<IapiOrganizationalStructureDto> OrganizationalStructures;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiOrganizationalStructureResponse>;
using IapiOrganizationalStructureResponse = std::shared_ptr<TapiOrganizationalStructureResponse>;

// The body of "Intouch/Search": a name or a phone number as typed.
struct TapiIntouchQueryRequest final : TapiMessage<TapiIntouchQueryRequest>
{
    TNullable<QString> Query;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiIntouchQueryRequest>;
using IapiIntouchQueryRequest = std::shared_ptr<TapiIntouchQueryRequest>;

// One hit of the directory.
struct TapiVCard final : TapiMessage<TapiVCard>
{
    TNullable<QString> Name;
    TNullable<QString> Id;
    TNullable<QString> Address;
    TNullable<QString> PostalCode;
    TNullable<QString> City;
    TNullable<QString> PhoneNumber;
    TNullable<QString> Email;
    TNullable<QString> Url;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiVCard>;
using IapiVCard = std::shared_ptr<TapiVCard>;

// The reply of "Intouch/Search".
struct TapiIntouchSearchResponse final : TapiMessage<TapiIntouchSearchResponse>
{
    bool Success = false;
    TNullable<QString> ErrorMessage;
    TapiList<IapiVCard> SearchResults;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiIntouchSearchResponse>;
using IapiIntouchSearchResponse = std::shared_ptr<TapiIntouchSearchResponse>;
