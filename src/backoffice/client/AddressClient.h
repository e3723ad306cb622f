/*
 * Offers the back office's post code lookup to the till: the operation's path, verb and message
 * types are fixed in a thread alias, which the client starts through its base.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/PostCodeMessages.h"

// The operations of the back office's Address controller.
using TapiAddressQueryPostCodeThread =
    TapiOperationThread<"Address/QueryPostCode", TapiVerb::Post, IapiPostCodeQueryRequest,
                        IapiPostCodeQueryResponse>;

class TapiAddressClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiAddressQueryPostCodeThread> BeginQueryPostCode(IapiPostCodeQueryRequest request) const;
};
