/*
 * Implements the reason query by moving its request into Begin.
 */
#include "backoffice/client/PosReasonClient.h"

TapiThreadPtr<TapiPosReasonQueryThread>
TapiPosReasonClient::BeginQuery(IapiPosReasonQueryRequest request) const
{
    return Begin<TapiPosReasonQueryThread>(std::move(request));
}
