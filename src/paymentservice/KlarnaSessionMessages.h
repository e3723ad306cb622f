/*
 * Holds the data that Klarna session calls return: four envelopes with a status code and an error
 * text, two of which also point to a result. The creation result leads on to a distribution
 * module, and the state result to a customer and a manual identification, which has customers of
 * its own. Nested messages are held by shared pointers, so copying an outer message shares the
 * inner ones instead of duplicating them. Each struct passes itself to its base as a template
 * argument and names its properties through VisitProperties.
 */
#pragma once

#include "paymentservice/PaymentMessage.h"

#include <QDateTime>

namespace paymentservice {

// The replies of the hosted payment page: a session the customer pays on, and its state.

// The state of a hosted-payment-page session; ordinals past ERROR are kept.
enum class TapiSessionResponseV1DTOStatus : quint8
{
    // The underlying type is fixed, so a variable can hold any number from 0 to 255, for example
    // 9. A switch over the names needs a branch for the rest. The numbers are written out so that
    // a new name does not shift the others.
    TapiSessionResponseV1DTOStatus_WAITING = 0,
    TapiSessionResponseV1DTOStatus_BACK = 1,
    TapiSessionResponseV1DTOStatus_IN_PROGRESS = 2,
    TapiSessionResponseV1DTOStatus_MANUAL_ID_CHECK = 3,
    TapiSessionResponseV1DTOStatus_COMPLETED = 4,
    TapiSessionResponseV1DTOStatus_CANCELLED = 5,
    TapiSessionResponseV1DTOStatus_FAILED = 6,
    TapiSessionResponseV1DTOStatus_DISABLED = 7,
    TapiSessionResponseV1DTOStatus_ERROR = 8
};

// Declared ahead of the definitions because the envelopes come first and point to messages defined
// further down; a shared pointer can be declared to a type that is still incomplete.
struct TapiKlarnaHPPCreateSessionResponseDTO;
using IapiKlarnaHPPCreateSessionResponseDTO = std::shared_ptr<TapiKlarnaHPPCreateSessionResponseDTO>;
struct TapiKlarnaHPPGetSessionResponseDTO;
using IapiKlarnaHPPGetSessionResponseDTO = std::shared_ptr<TapiKlarnaHPPGetSessionResponseDTO>;
struct TapiKlarnaHPPDisableSessionResponseDTO;
using IapiKlarnaHPPDisableSessionResponseDTO = std::shared_ptr<TapiKlarnaHPPDisableSessionResponseDTO>;
struct TapiKlarnaHPPDistributeSessionResponseDTO;
using IapiKlarnaHPPDistributeSessionResponseDTO = std::shared_ptr<TapiKlarnaHPPDistributeSessionResponseDTO>;
struct TapiSessionCreationResponseV1DTO;
using IapiSessionCreationResponseV1DTO = std::shared_ptr<TapiSessionCreationResponseV1DTO>;
struct TapiDistributionModuleV1DTO;
using IapiDistributionModuleV1DTO = std::shared_ptr<TapiDistributionModuleV1DTO>;
struct TapiSessionResponseV1DTO;
using IapiSessionResponseV1DTO = std::shared_ptr<TapiSessionResponseV1DTO>;
struct TapiCustomerV1DTO;
using IapiCustomerV1DTO = std::shared_ptr<TapiCustomerV1DTO>;
struct TapiMerchantManualIdentificationV1DTO;
using IapiMerchantManualIdentificationV1DTO = std::shared_ptr<TapiMerchantManualIdentificationV1DTO>;

// Envelope of the create-session reply.
struct TapiKlarnaHPPCreateSessionResponseDTO final : TpaymentMessage<TapiKlarnaHPPCreateSessionResponseDTO>
{
    // Starts at 0, so a newly built envelope has a defined value before anything is read into it.
    int StatusCode = 0;
    TNullable<QString> Error;
    // Null in a newly built envelope, so test it before following it.
    IapiSessionCreationResponseV1DTO Result;

    // Only declared here; the body is in the properties header, which code calling this directly
    // must include.
    template <class Visit> static void VisitProperties(Visit&& visit);
};
// Keeps sources that include this header from instantiating the base's members themselves; they
// link to the one instantiation in the family's source file.
extern template class TpaymentMessage<TapiKlarnaHPPCreateSessionResponseDTO>;

// Envelope of the get-session reply.
struct TapiKlarnaHPPGetSessionResponseDTO final : TpaymentMessage<TapiKlarnaHPPGetSessionResponseDTO>
{
    int StatusCode = 0;
    TNullable<QString> Error;
    // Points to the session's state, not to the creation result, so the two envelopes cannot stand
    // in for each other.
    IapiSessionResponseV1DTO Result;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaHPPGetSessionResponseDTO>;

// Envelope of the disable-session reply.
struct TapiKlarnaHPPDisableSessionResponseDTO final : TpaymentMessage<TapiKlarnaHPPDisableSessionResponseDTO>
{
    // Status code and error are the whole outcome here, as this envelope has no result to inspect.
    int StatusCode = 0;
    TNullable<QString> Error;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaHPPDisableSessionResponseDTO>;

// Envelope of the distribute-session reply.
struct TapiKlarnaHPPDistributeSessionResponseDTO final
    : TpaymentMessage<TapiKlarnaHPPDistributeSessionResponseDTO>
{
    int StatusCode = 0;
    TNullable<QString> Error;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiKlarnaHPPDistributeSessionResponseDTO>;

// The new session: its id, addresses and expiry.
struct TapiSessionCreationResponseV1DTO final : TpaymentMessage<TapiSessionCreationResponseV1DTO>
{
    // A separate message that starts as null, even when the addresses beside it are set.
    IapiDistributionModuleV1DTO Distribution_module;
    TNullable<QString> Distribution_url;
    // An invalid date until set, so check isValid() before comparing it with the current time.
    QDateTime Expires_at;
    TNullable<QString> Manual_identification_check_url;
    TNullable<QString> Qr_code_url;
    TNullable<QString> Redirect_url;
    TNullable<QString> Session_id;
    TNullable<QString> Session_url;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiSessionCreationResponseV1DTO>;

// The session's distribution module: token and addresses.
struct TapiDistributionModuleV1DTO final : TpaymentMessage<TapiDistributionModuleV1DTO>
{
    TNullable<QString> Generation_url;
    TNullable<QString> Standalone_url;
    TNullable<QString> Token;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiDistributionModuleV1DTO>;

// The session's state.
struct TapiSessionResponseV1DTO final : TpaymentMessage<TapiSessionResponseV1DTO>
{
    TNullable<QString> Authorization_token;
    // The same type serves the manual identification below, but the two are separate pointers and
    // one can be null without the other.
    IapiCustomerV1DTO Customer;
    QDateTime Expires_at;
    TNullable<QString> Klarna_reference;
    IapiMerchantManualIdentificationV1DTO Manual_identification;
    TNullable<QString> Order_id;
    TNullable<QString> Session_id;
    // WAITING is both the starting value and a real state, so this value alone does not tell
    // whether a status was ever set.
    TapiSessionResponseV1DTOStatus Status =
        TapiSessionResponseV1DTOStatus::TapiSessionResponseV1DTOStatus_WAITING;
    QDateTime Updated_at;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiSessionResponseV1DTO>;

// A customer's details.
struct TapiCustomerV1DTO final : TpaymentMessage<TapiCustomerV1DTO>
{
    // Held as text, not as a date, so the struct imposes no format on it.
    TNullable<QString> Date_of_birth;
    TNullable<QString> Family_name;
    TNullable<QString> Given_name;
    TNullable<QString> National_identification_number;
    TNullable<QString> Title;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiCustomerV1DTO>;

// The manual identification part of the session state.
struct TapiMerchantManualIdentificationV1DTO final : TpaymentMessage<TapiMerchantManualIdentificationV1DTO>
{
    TNullable<QString> Challenge;
    IapiCustomerV1DTO Customer;
    // Set and tested independently of Customer: either pointer can be null while the other is not.
    IapiCustomerV1DTO Customer_obfuscated;
    QDateTime Expires_at;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TpaymentMessage<TapiMerchantManualIdentificationV1DTO>;

} // namespace paymentservice
