#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/PartnerLookupMessages.h"

// The operations of the back office's OrganizationalStructure controller: path, verb, body, result and query
// parameters.
using TapiOrganizationalStructureQueryThread =
    TapiOperationThread<"OrganizationalStructure/Query", TapiVerb::Post, IapiOrganizationalStructureRequest,
                        IapiOrganizationalStructureResponse>;

class TapiOrganizationalStructureClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiOrganizationalStructureQueryThread>
    BeginQuery(IapiOrganizationalStructureRequest request) const;
};
