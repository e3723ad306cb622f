/*
 * Implements the credentials lookup for payment providers by moving the query into Begin.
 */
#include "backoffice/client/PaymentProviderClient.h"

TapiThreadPtr<TapiPaymentProviderGetCredentialsThread>
TapiPaymentProviderClient::BeginGetCredentials(IapiPaymentProviderQueryRequest request) const
{
    return Begin<TapiPaymentProviderGetCredentialsThread>(std::move(request));
}
