/*
 * Formats the card balance for the status bar and decides whether a card on the receipt falls
 * short of its total.
 */
#include "sales/CardBalancePanel.h"

#include "frame/db/MemTable.h"

QString CardBalancePanel::MifareBalanceText(Money balance, const QLocale& locale)
{
    return QStringLiteral("Saldo: %1").arg(balance.toString(locale, 2));
}

bool CardBalancePanel::BalanceShort(const db::MemTable& h, bool mifareWindowExists)
{
    const Money total = h.asMoney(QStringLiteral("Or_TotalInklMva"));
    // A balance equal to the total is enough, and a blank card number skips that card's test.
    if (!h.asString(QStringLiteral("Or_SagioKort")).trimmed().isEmpty() &&
        h.asMoney(QStringLiteral("Or_SagioSaldo")) < total)
        return true;
    return mifareWindowExists && !h.asString(QStringLiteral("Or_MifareKort")).trimmed().isEmpty() &&
           h.asMoney(QStringLiteral("Or_MifareSaldo")) < total;
}
