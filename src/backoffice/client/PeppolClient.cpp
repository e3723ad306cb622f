/*
 * Implements the Peppol participant query by handing its request to Begin.
 */
#include "backoffice/client/PeppolClient.h"

TapiThreadPtr<TapiPeppolQueryThread> TapiPeppolClient::BeginQuery(IapiPeppolParticipantRequest request) const
{
    return Begin<TapiPeppolQueryThread>(std::move(request));
}
