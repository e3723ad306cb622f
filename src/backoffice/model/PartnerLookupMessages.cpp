/*
 * Instantiates the TapiMessage base for the look-up messages, with their field lists in view
 * through the properties header.
 */
#include "backoffice/model/PartnerLookupMessageProperties.h"

// A new message declared extern in the header needs its own line here, or its non-inline base
// members stay unresolved when linking.
template class TapiMessage<TapiPeppolParticipantRequest>;
template class TapiMessage<TapiParticipantIDDto>;
template class TapiMessage<TapiEntityDto>;
template class TapiMessage<TapiParticipantMatchDto>;
template class TapiMessage<TapiPeppolParticipantResponse>;
template class TapiMessage<TapiOrganizationalStructureRequest>;
template class TapiMessage<TapiOrganizationalStructureDto>;
template class TapiMessage<TapiOrganizationalStructureResponse>;
template class TapiMessage<TapiIntouchQueryRequest>;
template class TapiMessage<TapiVCard>;
template class TapiMessage<TapiIntouchSearchResponse>;
