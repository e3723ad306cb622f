/*
 * Passes product order reason requests on to Begin, where the operation type given as template
 * argument selects the query path or the path that adds reasons to order lines.
 */
#include "backoffice/client/ProductOrderReasonClient.h"

TapiThreadPtr<TapiProductOrderReasonQueryThread>
TapiProductOrderReasonClient::BeginQuery(IapiProductOrderReasonRequest request) const
{
    return Begin<TapiProductOrderReasonQueryThread>(std::move(request));
}

TapiThreadPtr<TapiProductOrderReasonAddProductOrderLineReasonsThread>
TapiProductOrderReasonClient::BeginAddProductOrderLineReasons(
    IapiAddProductOrderLineReasonRequest request) const
{
    return Begin<TapiProductOrderReasonAddProductOrderLineReasonsThread>(std::move(request));
}
