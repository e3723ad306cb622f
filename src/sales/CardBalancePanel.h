#pragma once

#include "frame/Money.h"

#include <QLocale>
#include <QString>

namespace db {
class MemTable;
}

// Status-bar panel 3 of the sales screen: the card balance of the receipt.
class CardBalancePanel
{
public:
    // "Saldo: %s", written when the Mifare balance changes and the Mifare window exists.
    static QString MifareBalanceText(Money balance, const QLocale& locale);
    // Red and bold: the purse or Mifare card on the receipt does not cover its total.
    static bool BalanceShort(const db::MemTable& memOrdre, bool mifareWindowExists);
};
