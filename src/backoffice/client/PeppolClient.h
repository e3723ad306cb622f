/*
 * Declares the client that looks up a Peppol participant through a POST with a typed request and
 * response.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/PartnerLookupMessages.h"

// The operations of the back office's Peppol controller.
using TapiPeppolQueryThread =
    TapiOperationThread<"Peppol/Query", TapiVerb::Post, IapiPeppolParticipantRequest,
                        IapiPeppolParticipantResponse>;

// The inherited constructors are the sole way to set it up.
class TapiPeppolClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiPeppolQueryThread> BeginQuery(IapiPeppolParticipantRequest request) const;
};
