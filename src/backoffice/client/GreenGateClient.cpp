/*
 * Implements the status check and the receipt sending by moving the request into Begin with the
 * matching operation thread type.
 */
#include "backoffice/client/GreenGateClient.h"

TapiThreadPtr<TapiGreenGateCheckStatusThread>
TapiGreenGateClient::BeginCheckStatus(IapiCheckStatusRequest request) const
{
    return Begin<TapiGreenGateCheckStatusThread>(std::move(request));
}

TapiThreadPtr<TapiGreenGateSendReceiptThread>
TapiGreenGateClient::BeginSendReceipt(IapiSendReceiptRequest request) const
{
    return Begin<TapiGreenGateSendReceiptThread>(std::move(request));
}
