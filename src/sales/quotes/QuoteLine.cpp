/*
 * Works out a quote line's discounted sum and converts prices between with and without VAT.
 */
#include "sales/quotes/QuoteLine.h"

namespace {

constexpr qint64 Hundred = 100 * Percent::MicrosPerPercent;

} // namespace

Money QuoteLine::Ol_Linjesum() const
{
    const Money gross = Ol_Pris.multipliedBy(Ol_Bestilt);
    return gross - Ol_Rabatt.of(gross);
}

Money QuoteLine::withoutVat(Money price, Percent rate)
{
    // At 25 %, 125.00 becomes 125.00 × 100 / 125 = 100.00.
    return price.multipliedByRatio(Hundred, Hundred + rate.micros());
}

Money QuoteLine::withVat(Money price, Percent rate)
{
    return price.multipliedByRatio(Hundred + rate.micros(), Hundred);
}
