#pragma once

#include "frame/Functions.h"

#include <functional>
#include <optional>
#include <QString>

// Card data keyed by the clerk for one operation.
struct ManualCardEntry
{
    QString cardNumber;
    QString expiryDate;
    QString cvc;
};

// Asks the clerk for card data; nothing when the clerk cancelled.
using ManualCardDataRequest = std::function<std::optional<ManualCardEntry>(TBankTerminalType)>;
