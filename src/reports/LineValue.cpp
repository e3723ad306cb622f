/*
 * Computes receipt amounts in fixed-point money instead of floating point.
 */
#include "reports/LineValue.h"

#include "frame/Quantity.h"

Money lineValue(const QVariant& quantity, const QVariant& price, const QVariant& discount)
{
    const Money gross = Money::fromSqlValue(price).multipliedBy(Quantity::fromSqlValue(quantity));
    // Scaling 100 to millionths lets a discount keep its decimals: 2 × 50 with 12.5 off gives 100
    // × 87.5 / 100 = 87.50.
    const qint64 hundred = 100 * Money::MicrosPerUnit;
    return gross.multipliedByRatio(hundred - Money::fromSqlValue(discount).micros(), hundred);
}

Money wholeUnits(Money amount)
{
    return amount.roundedTo(0, RoundingMode::HalfAwayFromZero);
}
