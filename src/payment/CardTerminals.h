#pragma once

#include "frame/Functions.h"

class LocalModeTerminal;
class TBabsPaylinkBankTerminal;
class TPaypointBankTerminal;
class TSteriaPAYBankTerminal;
class SteriaPayTerminal;
class TBankTerminal;
class TBaxiBankTerminal;
class TBaxiDotNetBankTerminal;
class TBaxiDotNetBankTerminal_1_13;
class TVerifoneBankTerminal;
class TPointBankTerminal;

// The till's terminal family and the one driver the device manager made for it.
struct CardTerminals
{
    TBankTerminalType BankTerminalType = bttNone;
    TBankTerminal* BankTerminal = nullptr; // BoPos
    TBaxiBankTerminal* fBaxiBankterminal = nullptr;
    TBaxiDotNetBankTerminal* fBaxiDotNetBankterminal = nullptr;
    TBaxiDotNetBankTerminal_1_13* fBaxiDotNetBankterminal_1_13 = nullptr;
    TBabsPaylinkBankTerminal* fBabsPaylinkBankterminal = nullptr;
    TSteriaPAYBankTerminal* fSteriaPAYBankTerminal = nullptr;
    TPaypointBankTerminal* fPayPointBankTerminal = nullptr;
    TVerifoneBankTerminal* fVerifoneBankTerminal = nullptr;
    TPointBankTerminal* fPointBankTerminal = nullptr;

    bool hasDriver() const
    {
        return BankTerminal || fBaxiBankterminal || fBaxiDotNetBankterminal || fBaxiDotNetBankterminal_1_13 ||
               fBabsPaylinkBankterminal || fSteriaPAYBankTerminal || fPayPointBankTerminal ||
               fVerifoneBankTerminal || fPointBankTerminal;
    }
    // The SteriaPAY or PayPoint driver; null for the other families.
    SteriaPayTerminal* steriaPayDriver() const;
    // The BAXI .NET driver of either version; null for the other families.
    TBaxiDotNetBankTerminal* dotNetDriver() const;
    // The Nets driver (BAXI or BAXI .NET), whose payments the backup procedure may take; null for others.
    LocalModeTerminal* netsDriver() const;
};
