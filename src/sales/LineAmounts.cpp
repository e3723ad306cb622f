#include "sales/LineAmounts.h"

#include "frame/db/MemTable.h"
#include "frame/ExchangeRate.h"

namespace LineAmounts {

namespace {

constexpr qint64 hundredPercent = 100 * Percent::MicrosPerPercent;

QVariant money(Money amount)
{
    return QVariant::fromValue(amount);
}

} // namespace

Money LinjeSumEksRabatt(Quantity antall, Money salgspris)
{
    return salgspris.multipliedBy(antall);
}

Money Linjesum(Money linjeSumEksRabatt, Percent rabatt)
{
    return linjeSumEksRabatt.multipliedByRatio(hundredPercent - rabatt.micros(), hundredPercent);
}

Money EksMva(Money inklMva, Percent mvasats)
{
    return inklMva.multipliedByRatio(hundredPercent, hundredPercent + mvasats.micros());
}

Money MovedToRate(Money inklMva, Percent fromRate, Percent toRate)
{
    return inklMva.multipliedByRatio(hundredPercent + toRate.micros(), hundredPercent + fromRate.micros());
}

Money Dekningsbidrag(Money linjesumEksMva, Money kostpris, Quantity antall)
{
    return linjesumEksMva - kostpris.multipliedBy(antall);
}

void CalcOrdrelinje(db::MemTable& t)
{
    const Quantity antall = t.asQuantity(QStringLiteral("Ol_Antall"));
    const Money salgspris = t.asMoney(QStringLiteral("Ol_Salgspris"));
    const Percent mvasats = t.asPercent(QStringLiteral("Ol_Mvasats"));
    const Money eksRabatt = LinjeSumEksRabatt(antall, salgspris);
    const Money linjesum = Linjesum(eksRabatt, t.asPercent(QStringLiteral("Ol_Rabatt")));
    const Money linjesumEksMva = EksMva(linjesum, mvasats);
    t.setCalcValue(QStringLiteral("Ol_LinjeSumEksRabatt"), money(eksRabatt));
    t.setCalcValue(QStringLiteral("Ol_Linjesum"), money(linjesum));
    t.setCalcValue(QStringLiteral("Ol_PrisEksMva"), money(EksMva(salgspris, mvasats)));
    t.setCalcValue(QStringLiteral("Ol_LinjesumEksMva"), money(linjesumEksMva));
    t.setCalcValue(QStringLiteral("Ol_Dekningsbidrag"),
                   money(Dekningsbidrag(linjesumEksMva, t.asMoney(QStringLiteral("Ol_Kostpris")), antall)));
}

void CalcBetalingTransaksjon(db::MemTable& t)
{
    const Money kurs = t.asMoney(QStringLiteral("Kurs"));
    const Quantity enhet = t.asQuantity(QStringLiteral("Vu_Enhet"));
    if (!kurs.isPositive() || !enhet.isPositive() || !enhet.isWhole()) {
        t.setCalcValue(QStringLiteral("ValutaBelop"), {}); // no rate: no foreign amount
        return;
    }
    const ExchangeRate rate(kurs, enhet.thousandths() / Quantity::ThousandthsPerUnit);
    t.setCalcValue(QStringLiteral("ValutaBelop"), money(rate.toForeign(t.asMoney(QStringLiteral("Belop")))));
}

} // namespace LineAmounts
