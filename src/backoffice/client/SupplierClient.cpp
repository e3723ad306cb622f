/*
 * Moves a supplier query into Begin and returns the typed operation.
 */
#include "backoffice/client/SupplierClient.h"

TapiThreadPtr<TapiSupplierQueryThread> TapiSupplierClient::BeginQuery(IapiSupplierQueryRequest request) const
{
    return Begin<TapiSupplierQueryThread>(std::move(request));
}
