#include "payment/CardTerminals.h"

#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/BaxiDotNetBankTerminal.h"

TBaxiDotNetBankTerminal* CardTerminals::dotNetDriver() const
{
    if (fBaxiDotNetBankterminal_1_13)
        return fBaxiDotNetBankterminal_1_13;
    return fBaxiDotNetBankterminal;
}

LocalModeTerminal* CardTerminals::netsDriver() const
{
    if (fBaxiBankterminal)
        return fBaxiBankterminal;
    return dotNetDriver();
}
