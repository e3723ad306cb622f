/*
 * Starts the cash report request, moving its message along.
 */
#include "backoffice/client/CashHandlingClient.h"

TapiThreadPtr<TapiCashHandlingSendReportThread>
TapiCashHandlingClient::BeginSendReport(IapiCashHandlingRequest request) const
{
    return Begin<TapiCashHandlingSendReportThread>(std::move(request));
}
