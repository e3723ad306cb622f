/*
 * Decides whether gift cards are loaded on the bank terminal, from two ini switches that are both
 * off by default and the terminal family.
 */
#include "frame/config/GiftCardDeposit.h"

#include "frame/config/IniAccess.h"

namespace GiftCardDeposit {

bool LoadsGiftCards(TBankTerminalType family)
{
    switch (family) {
    case bttPayPoint:
    case bttSteriaPAY:
    case bttBaxi:
    case bttBaxiDotNet:
    case bttBaxiDotNet_1_13:
    case bttVerifone:
        return true;
    // A family not listed above counts as unable to load gift cards.
    default:
        return false;
    }
}

bool AtTerminal(const IniAccess& ini, TBankTerminalType family)
{
    return ini.ReadBool(QStringLiteral("BankTerminal"), QStringLiteral("EnableElectronicGiftCardDeposit"),
                        false) &&
           ini.ReadBool(QStringLiteral("General"), QStringLiteral("BankTerminalIsActive"), false) &&
           LoadsGiftCards(family);
}

} // namespace GiftCardDeposit
