/*
 * Lays out the rate list as fixed-width text lines for a printer, without printing anything
 * itself. With no currencies the heading is followed directly by the closing rule.
 */
#include "services/CurrencyRatePrint.h"

#include "frame/Money.h"

QStringList TCurrencyRatePrint::Lines(const db::Rows& currencies, const QString& updatedInfo,
                                      const QLocale& locale)
{
    const QString rule = QString(Width, QLatin1Char('-'));
    QStringList lines{rule,      QStringLiteral("***      GJELDENDE VALUTAKURSER      ***"),
                      QString(), QStringLiteral("Oppdatert: %1").arg(updatedInfo),
                      QString(), QStringLiteral("Kode  Valuta                         Kurs"),
                      rule};
    for (int r = 0; r < currencies.size(); ++r) {
        const QString code = currencies.value(r, QStringLiteral("VU_ID")).toString().trimmed();
        const QString name = currencies.value(r, QStringLiteral("VU_NAVN")).toString().trimmed();
        const Money rate = Money::fromSqlValue(currencies.value(r, QStringLiteral("VU_KURS")));
        // The columns add up to Width: 5 + 1 + 20 + 6 + 9 = 41. Code and name are cut to fit, but
        // the rate is only padded, so one of more than nine characters would widen the line.
        lines.append(code.left(5).leftJustified(5) + QLatin1Char(' ') + name.left(20).leftJustified(20) +
                     QString(6, QLatin1Char(' ')) + rate.toString(locale, 2).rightJustified(9));
    }
    lines.append(QString(Width, QLatin1Char('=')));
    return lines;
}
