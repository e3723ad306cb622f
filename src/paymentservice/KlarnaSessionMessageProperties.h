/*
 * Pairs each property name of the Klarna reply messages with a pointer to the member that holds
 * it. The functions are static and touch no object: a visitor receives the pairs one by one and
 * applies each pointer to a message of its own. The pointer's type tells it whether it has a
 * number, a nullable text, a time, an enum or a nested message. The bodies are templates kept
 * apart from the struct definitions, so code that instantiates them has to include this header.
 */
#pragma once

#include "paymentservice/KlarnaSessionMessages.h"

// What each message reads and writes, in order: only the family's source file and its tests need it.
namespace paymentservice {

template <class Visit> void TapiKlarnaHPPCreateSessionResponseDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaHPPCreateSessionResponseDTO;
    // The name is a literal independent of the member, so renaming the member does not change what
    // the visitor is given.
    visit("StatusCode", &M::StatusCode);
    visit("Error", &M::Error);
    // A pointer to another message of the family, whose own list covers the nested properties.
    visit("Result", &M::Result);
}

template <class Visit> void TapiKlarnaHPPGetSessionResponseDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaHPPGetSessionResponseDTO;
    visit("StatusCode", &M::StatusCode);
    visit("Error", &M::Error);
    visit("Result", &M::Result);
}

template <class Visit> void TapiKlarnaHPPDisableSessionResponseDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaHPPDisableSessionResponseDTO;
    visit("StatusCode", &M::StatusCode);
    visit("Error", &M::Error);
}

template <class Visit> void TapiKlarnaHPPDistributeSessionResponseDTO::VisitProperties(Visit&& visit)
{
    using M = TapiKlarnaHPPDistributeSessionResponseDTO;
    visit("StatusCode", &M::StatusCode);
    visit("Error", &M::Error);
}

template <class Visit> void TapiSessionCreationResponseV1DTO::VisitProperties(Visit&& visit)
{
    using M = TapiSessionCreationResponseV1DTO;
    // Alphabetical, which is also the order in which the struct declares its members.
    visit("Distribution_module", &M::Distribution_module);
    visit("Distribution_url", &M::Distribution_url);
    visit("Expires_at", &M::Expires_at);
    visit("Manual_identification_check_url", &M::Manual_identification_check_url);
    visit("Qr_code_url", &M::Qr_code_url);
    visit("Redirect_url", &M::Redirect_url);
    visit("Session_id", &M::Session_id);
    visit("Session_url", &M::Session_url);
}

template <class Visit> void TapiDistributionModuleV1DTO::VisitProperties(Visit&& visit)
{
    using M = TapiDistributionModuleV1DTO;
    visit("Generation_url", &M::Generation_url);
    visit("Standalone_url", &M::Standalone_url);
    visit("Token", &M::Token);
}

template <class Visit> void TapiSessionResponseV1DTO::VisitProperties(Visit&& visit)
{
    using M = TapiSessionResponseV1DTO;
    visit("Authorization_token", &M::Authorization_token);
    visit("Customer", &M::Customer);
    visit("Expires_at", &M::Expires_at);
    visit("Klarna_reference", &M::Klarna_reference);
    visit("Manual_identification", &M::Manual_identification);
    visit("Order_id", &M::Order_id);
    visit("Session_id", &M::Session_id);
    // A plain enum, neither nullable nor a pointer, so the visitor must also accept this kind of
    // member.
    visit("Status", &M::Status);
    visit("Updated_at", &M::Updated_at);
}

template <class Visit> void TapiCustomerV1DTO::VisitProperties(Visit&& visit)
{
    using M = TapiCustomerV1DTO;
    visit("Date_of_birth", &M::Date_of_birth);
    visit("Family_name", &M::Family_name);
    visit("Given_name", &M::Given_name);
    visit("National_identification_number", &M::National_identification_number);
    visit("Title", &M::Title);
}

template <class Visit> void TapiMerchantManualIdentificationV1DTO::VisitProperties(Visit&& visit)
{
    using M = TapiMerchantManualIdentificationV1DTO;
    visit("Challenge", &M::Challenge);
    visit("Customer", &M::Customer);
    // Same type as Customer above, so swapping the two pointers would still compile.
    visit("Customer_obfuscated", &M::Customer_obfuscated);
    visit("Expires_at", &M::Expires_at);
}

} // namespace paymentservice
