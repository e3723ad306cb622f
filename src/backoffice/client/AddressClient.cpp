/*
 * Starts the post code query as a running request through Begin.
 */
#include "backoffice/client/AddressClient.h"

TapiThreadPtr<TapiAddressQueryPostCodeThread>
TapiAddressClient::BeginQueryPostCode(IapiPostCodeQueryRequest request) const
{
    return Begin<TapiAddressQueryPostCodeThread>(std::move(request));
}
