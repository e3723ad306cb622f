#pragma once

#include "fiscal/ControlUnitClient.h"

class TapiWrapper;

// The Swedish control unit through the back office's GreenGate controller: one request per call, waited
// for on the main thread with events flowing.
class TControlUnitApiClient final : public IControlUnitClient
{
public:
    explicit TControlUnitApiClient(TapiWrapper& api);

    bool Available() const override;
    void StartCheckAvailable() override;
    IapiCheckStatusResponse CheckStatus(const IapiCheckStatusRequest& request, int waitMs) override;
    IapiSendReceiptResponse SendReceipt(const IapiSendReceiptRequest& request, int waitMs) override;

private:
    TapiWrapper& api_;
};
