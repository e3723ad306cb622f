/*
 * Works out the sums of one receipt line and the foreign amount of a payment. The free functions
 * form a chain: quantity times price, less discount, less VAT, less cost. OrdrelinjeCalculation
 * runs that chain over the current record and stores each step as a calculated field, while
 * LineEditing calls the first two steps on their own to foresee a line sum.
 */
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
    // A 25 % discount on 200 scales it by 75/100 and gives 150.
    return linjeSumEksRabatt.multipliedByRatio(hundredPercent - rabatt.micros(), hundredPercent);
}

Money EksMva(Money inklMva, Percent mvasats)
{
    // The VAT is a share of the net price, not of the gross one: 125 at 25 % becomes 125 * 100/125
    // = 100.
    return inklMva.multipliedByRatio(hundredPercent, hundredPercent + mvasats.micros());
}

Money MovedToRate(Money inklMva, Percent fromRate, Percent toRate)
{
    // A single ratio avoids rounding a net price in between: 125 at 25 % moved to 15 % is 125 *
    // 115/125 = 115.
    return inklMva.multipliedByRatio(hundredPercent + toRate.micros(), hundredPercent + fromRate.micros());
}

Money Dekningsbidrag(Money linjesumEksMva, Money kostpris, Quantity antall)
{
    return linjesumEksMva - kostpris.multipliedBy(antall);
}

// The positions found here fit this table's field order, so the object must be run on a table laid
// out the same way.
OrdrelinjeCalculation::OrdrelinjeCalculation(const db::MemTable& t)
    : antall_(t.requireField(QStringLiteral("Ol_Antall")))
    , salgspris_(t.requireField(QStringLiteral("Ol_Salgspris")))
    , mvasats_(t.requireField(QStringLiteral("Ol_Mvasats")))
    , rabatt_(t.requireField(QStringLiteral("Ol_Rabatt")))
    , kostpris_(t.requireField(QStringLiteral("Ol_Kostpris")))
    , linjeSumEksRabatt_(t.requireField(QStringLiteral("Ol_LinjeSumEksRabatt")))
    , linjesum_(t.requireField(QStringLiteral("Ol_Linjesum")))
    , prisEksMva_(t.requireField(QStringLiteral("Ol_PrisEksMva")))
    , linjesumEksMva_(t.requireField(QStringLiteral("Ol_LinjesumEksMva")))
    , dekningsbidrag_(t.requireField(QStringLiteral("Ol_Dekningsbidrag")))
{}

void OrdrelinjeCalculation::operator()(db::MemTable& t) const
{
    const Quantity antall = t.value(antall_).value<Quantity>();
    const Money salgspris = t.value(salgspris_).value<Money>();
    const Percent mvasats = t.value(mvasats_).value<Percent>();
    const Money eksRabatt = LinjeSumEksRabatt(antall, salgspris);
    const Money linjesum = Linjesum(eksRabatt, t.value(rabatt_).value<Percent>());
    const Money linjesumEksMva = EksMva(linjesum, mvasats);
    t.setCalcValue(linjeSumEksRabatt_, money(eksRabatt));
    t.setCalcValue(linjesum_, money(linjesum));
    t.setCalcValue(prisEksMva_, money(EksMva(salgspris, mvasats)));
    t.setCalcValue(linjesumEksMva_, money(linjesumEksMva));
    t.setCalcValue(dekningsbidrag_,
                   money(Dekningsbidrag(linjesumEksMva, t.value(kostpris_).value<Money>(), antall)));
}

void CalcBetalingTransaksjon(db::MemTable& t)
{
    const Money kurs = t.asMoney(QStringLiteral("Kurs"));
    const Quantity enhet = t.asQuantity(QStringLiteral("Vu_Enhet"));
    // A whole unit is required because the integer division below would drop a fraction.
    if (!kurs.isPositive() || !enhet.isPositive() || !enhet.isWhole()) {
        t.setCalcValue(QStringLiteral("ValutaBelop"), {}); // no rate: no foreign amount
        return;
    }
    const ExchangeRate rate(kurs, enhet.thousandths() / Quantity::ThousandthsPerUnit);
    t.setCalcValue(QStringLiteral("ValutaBelop"), money(rate.toForeign(t.asMoney(QStringLiteral("Belop")))));
}

} // namespace LineAmounts
