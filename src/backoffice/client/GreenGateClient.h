/*
 * Ties the GreenGate status check and receipt sending to POST operations with separate request and
 * response types, reachable through one client class.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/GreenGateMessages.h"

// The operations of the back office's GreenGate controller.
using TapiGreenGateCheckStatusThread = TapiOperationThread<"GreenGate/CheckStatus", TapiVerb::Post,
                                                           IapiCheckStatusRequest, IapiCheckStatusResponse>;
using TapiGreenGateSendReceiptThread = TapiOperationThread<"GreenGate/SendReceipt", TapiVerb::Post,
                                                           IapiSendReceiptRequest, IapiSendReceiptResponse>;

// Holds no state of its own, so a new operation needs just an alias above and a method here.
class TapiGreenGateClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiGreenGateCheckStatusThread> BeginCheckStatus(IapiCheckStatusRequest request) const;
    TapiThreadPtr<TapiGreenGateSendReceiptThread> BeginSendReceipt(IapiSendReceiptRequest request) const;
};
