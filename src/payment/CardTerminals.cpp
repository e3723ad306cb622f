/*
 * Picks one driver from the till's pointers where several driver classes share a base type. Each
 * lookup returns the first pointer that is set, or null.
 */
#include "payment/CardTerminals.h"

#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/BaxiDotNetBankTerminal.h"
#include "devices/terminals/PaypointBankTerminal.h"
#include "devices/terminals/SteriaPayBankTerminal.h"

TBaxiDotNetBankTerminal* CardTerminals::dotNetDriver() const
{
    if (fBaxiDotNetBankterminal_1_13)
        return fBaxiDotNetBankterminal_1_13;
    return fBaxiDotNetBankterminal;
}

SteriaPayTerminal* CardTerminals::steriaPayDriver() const
{
    if (fSteriaPAYBankTerminal)
        return fSteriaPAYBankTerminal;
    return fPayPointBankTerminal;
}

// BAXI goes first, then the order of dotNetDriver applies.
LocalModeTerminal* CardTerminals::netsDriver() const
{
    if (fBaxiBankterminal)
        return fBaxiBankterminal;
    return dotNetDriver();
}
