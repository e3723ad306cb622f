/*
 * Converts by multiplying the amount by one ratio of whole numbers, so the rate itself is not
 * rounded beforehand; the two directions use the same ratio, one upside down.
 */
#include "frame/ExchangeRate.h"

#include "frame/Exception.h"
#include "frame/FixedPoint.h"

ExchangeRate::ExchangeRate(Money localPriceOfUnit, qint64 unit)
    : localPriceOfUnit_(localPriceOfUnit)
    , unit_(unit)
{
    // Each serves as a divisor, the unit in toLocal and the price in toForeign, so zero must not
    // get through.
    if (!localPriceOfUnit.isPositive() || unit < 1)
        throw Exception(QStringLiteral("Ugyldig valutakurs: %1 for %2 enheter")
                            .arg(localPriceOfUnit.toPlainString())
                            .arg(unit));
}

Money ExchangeRate::toLocal(Money foreignAmount, RoundingMode mode) const
{
    // 200 SEK at 98.5 for 100 is 200 × 98500000 / 100000000 = 197.
    return foreignAmount.multipliedByRatio(localPriceOfUnit_.micros(),
                                           FixedPoint::multiply(unit_, Money::MicrosPerUnit), mode);
}

Money ExchangeRate::toForeign(Money localAmount, RoundingMode mode) const
{
    return localAmount.multipliedByRatio(FixedPoint::multiply(unit_, Money::MicrosPerUnit),
                                         localPriceOfUnit_.micros(), mode);
}
