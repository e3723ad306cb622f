#pragma once

#include "backoffice/model/GreenGateMessages.h"

#include <functional>
#include <optional>

class IControlUnitClient;
class Prompter;
class TLogger;

// Registers one receipt with the Swedish control unit through the back office and returns its control
// code. A failed attempt asks whether to try again; the clerk may give up, and the attempts are bounded,
// so a silent control unit never holds the till for good. Input to the sale is blocked while a request
// waits.
class TGreenGate
{
public:
    static constexpr int WaitMs = 30000;
    static constexpr int MaxAttempts = 5;
    static constexpr int MaxVatRates = 4;

    TGreenGate(IControlUnitClient* client, Prompter& prompter, TLogger* logger = nullptr);

    // Called with true before a request is sent and with false once it has ended.
    std::function<void(bool)> SetInputBlocked;

    // The control code, or nothing when the clerk gave up or every attempt failed. Raises without a
    // client, and for a receipt with more VAT rates than the control unit takes.
    std::optional<TGreenGateControlCode> SendReceipt(const TGreenGateReceipt& receipt);

private:
    TGreenGateControlCode attempt(const TGreenGateReceipt& receipt);

    IControlUnitClient* client_;
    Prompter& prompter_;
    TLogger* logger_;
};
