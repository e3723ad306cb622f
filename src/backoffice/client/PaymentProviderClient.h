#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/PaymentProviderMessages.h"

// The operations of the back office's PaymentProvider controller: path, verb, body, result and query
// parameters.
using TapiPaymentProviderGetCredentialsThread =
    TapiOperationThread<"PaymentProvider/GetCredentials", TapiVerb::Post, IapiPaymentProviderQueryRequest,
                        IapiPaymentProviderResponse>;

class TapiPaymentProviderClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiPaymentProviderGetCredentialsThread>
    BeginGetCredentials(IapiPaymentProviderQueryRequest request) const;
};
