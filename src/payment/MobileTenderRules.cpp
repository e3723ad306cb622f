/*
 * Stateless helpers that build order numbers and payment texts and check amounts before a tender
 * is used. The checks return silently when the press may go on and otherwise throw an exception
 * with the text for the clerk.
 */
#include "payment/MobileTenderRules.h"

#include "frame/Exception.h"

namespace MobileTenderRules {

namespace {

QString padded(const QString& text, int width)
{
    // Pads but does not cut: "12" at width 5 becomes "00012", while a longer text keeps its full
    // length.
    return text.trimmed().rightJustified(width, QLatin1Char('0'));
}

[[noreturn]] void raiseAboveTotal()
{
    throw Exception(QStringLiteral("Du kan ikke oppgi et høyere beløp enn totalbeløpet"));
}

} // namespace

QString OrderNumber(const QString& IN_AVDNR, const QString& IN_KASSENR, qint64 Or_Id)
{
    // Department 12, till 3 and receipt 4567 give "00012030004567", 14 characters.
    return padded(IN_AVDNR, 5) + padded(IN_KASSENR, 2) + padded(QString::number(Or_Id), 7);
}

QString VippsOrderNumber(const QString& IN_AVDNR, const QString& IN_KASSENR, qint64 Or_Id, QTime now)
{
    // At 14:05:09 "140509" is added, making 20 characters, the reference length the Vipps dialog
    // expects. The time also sets apart presses for the same receipt made at different seconds of
    // the day.
    return OrderNumber(IN_AVDNR, IN_KASSENR, Or_Id) + now.toString(QStringLiteral("HHmmss"));
}

void CheckVippsAmount(Money amount, Money ToCollect)
{
    // Magnitudes are compared so that refunds work too: with -100 owed, -100 passes and -120
    // throws.
    if (amount.abs() > ToCollect.abs())
        raiseAboveTotal();
}

void CheckSwishAmount(Money amount, Money ToCollectBeforeRound)
{
    // A difference of exactly 0.01 still passes: against 99.50, 99.49 is accepted and 99.48 is
    // not.
    if ((amount - ToCollectBeforeRound).abs() > Money::fromDecimal(1, 2))
        raiseAboveTotal();
}

void CheckRefundChannel(Money ToCollect, qint64 Bf_Id, Money originKlarna, Money originSwish)
{
    if (!ToCollect.isNegative())
        return;
    if (Bf_Id != 21 && !originKlarna.isZero())
        throw Exception(QStringLiteral("Tilbakebetaling må gjøres med Klarna"));
    if (Bf_Id != 22 && !originSwish.isZero())
        throw Exception(QStringLiteral("Tilbakebetaling må gjøres med Swish"));
}

QString TransactionText(bool refund, bool swish, const QString& shopName)
{
    const QString shop = shopName.trimmed();
    if (!refund)
        return QStringLiteral("Kjøp ved %1").arg(shop);
    return swish ? QStringLiteral("Tilbakebetaling fra %1").arg(shop)
                 : QStringLiteral("Refundering ved %1").arg(shop);
}

} // namespace MobileTenderRules
