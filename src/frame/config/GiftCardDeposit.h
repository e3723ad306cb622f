#pragma once

#include "frame/Functions.h"

class IniAccess;

// Whether a gift card sold at the till is loaded on the bank terminal instead of being issued as a paper
// card. The sale and the Z report's book amount of the bank terminal ask the same question.
namespace GiftCardDeposit {

// The terminal families whose terminal loads a gift card.
bool LoadsGiftCards(TBankTerminalType family);

// "BankTerminal"/"EnableElectronicGiftCardDeposit" on and an active terminal that loads gift cards: a key
// without such a terminal would leave the card paid for and never issued.
bool AtTerminal(const IniAccess& ini, TBankTerminalType family);

} // namespace GiftCardDeposit
