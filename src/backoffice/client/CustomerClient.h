/*
 * Defines the Customer operations as types and the client that starts them. Query, create and
 * update send a message body; the credit lookup is a GET without one and carries its argument in
 * the query string.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/CustomerQueryMessages.h"
#include "backoffice/model/CustomerRecordMessages.h"

// The operations of the back office's Customer controller.
// Customer/GetAvailableCredit reads the amount exactly, to the currency unit's millionths.
using TapiCustomerQueryThread = TapiOperationThread<"Customer/Query", TapiVerb::Post,
                                                    IapiCustomerQueryRequest, IapiCustomerQueryResponse>;
using TapiCustomerGetAvailableCreditThread =
    TapiOperationThread<"Customer/GetAvailableCredit", TapiVerb::Get, TapiNoBody, Money,
                        TapiQuery<"customerId", int>>;
using TapiCustomerCreateFromPosThread =
    TapiOperationThread<"Customer/CreateFromPos", TapiVerb::Post, IapiCustomerDto, IapiCustomerDto>;
using TapiCustomerUpdateThread =
    TapiOperationThread<"Customer/Update", TapiVerb::Put, IapiCustomerDto, IapiCustomerDto>;

class TapiCustomerClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiCustomerQueryThread> BeginQuery(IapiCustomerQueryRequest request) const;
    // Id 42 travels as the query parameter customerId with value 42, and the reply is read as
    // Money, not as a message.
    TapiThreadPtr<TapiCustomerGetAvailableCreditThread> BeginGetAvailableCredit(int customerId) const;
    // Create and update take and return the same record type, so only the path and the verb, POST
    // here and PUT below, tell them apart.
    TapiThreadPtr<TapiCustomerCreateFromPosThread> BeginCreateFromPos(IapiCustomerDto request) const;
    TapiThreadPtr<TapiCustomerUpdateThread> BeginUpdate(IapiCustomerDto request) const;
};
