/*
 * Ties the cash report's POST path to its request and reply messages in one type, which the
 * client's single method starts.
 */
#pragma once

#include "backoffice/client/ApiBaseClient.h"
#include "backoffice/client/ApiOperation.h"
#include "backoffice/model/CashHandlingMessages.h"

// The operations of the back office's CashHandling controller.
using TapiCashHandlingSendReportThread =
    TapiOperationThread<"CashHandling/SendReport", TapiVerb::Post, IapiCashHandlingRequest,
                        IapiCashHandlingResponse>;

// Holds nothing beyond what the base class keeps.
class TapiCashHandlingClient final : public TapiBaseClient
{
public:
    using TapiBaseClient::TapiBaseClient;

    TapiThreadPtr<TapiCashHandlingSendReportThread> BeginSendReport(IapiCashHandlingRequest request) const;
};
