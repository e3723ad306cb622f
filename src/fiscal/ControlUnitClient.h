#pragma once

#include "backoffice/model/GreenGateMessages.h"

// The back office's GreenGate controller, through which the till reaches the Swedish control unit. A
// request that gets no reply in time, or whose transport fails, raises with its text ("Timeout" after the
// wait).
class IControlUnitClient
{
public:
    virtual ~IControlUnitClient() = default;
    // The result of the last completed availability check of the back office.
    virtual bool Available() const = 0;
    // Starts a fresh availability check without waiting for it.
    virtual void StartCheckAvailable() = 0;
    virtual IapiCheckStatusResponse CheckStatus(const IapiCheckStatusRequest& request, int waitMs) = 0;
    virtual IapiSendReceiptResponse SendReceipt(const IapiSendReceiptRequest& request, int waitMs) = 0;
};
