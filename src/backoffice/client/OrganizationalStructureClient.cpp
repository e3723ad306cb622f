/*
 * Implements the organizational structure query by moving its request into Begin with the thread
 * type.
 */
#include "backoffice/client/OrganizationalStructureClient.h"

TapiThreadPtr<TapiOrganizationalStructureQueryThread>
TapiOrganizationalStructureClient::BeginQuery(IapiOrganizationalStructureRequest request) const
{
    return Begin<TapiOrganizationalStructureQueryThread>(std::move(request));
}
