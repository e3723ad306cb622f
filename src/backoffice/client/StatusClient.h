/*
 * Declares the client for the Status path, a get without a body, so its Begin method takes no
 * request and the alias alone describes the call.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/StatusMessages.h"

// The operations of the back office's Status controller.
using TapiStatusGetStatusThread =
    TapiOperationThread<"Status/GetStatus", TapiVerb::Get, TapiNoBody, IapiStatusDto>;

class TapiStatusClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiStatusGetStatusThread> BeginGetStatus() const;
};
