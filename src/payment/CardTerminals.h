#pragma once

#include "frame/Functions.h"

class TBankTerminal;
class TBaxiBankTerminal;

// The till's terminal family and the one driver the device manager made for it.
struct CardTerminals
{
    TBankTerminalType BankTerminalType = bttNone;
    TBankTerminal* BankTerminal = nullptr; // BoPos
    TBaxiBankTerminal* fBaxiBankterminal = nullptr;
};
