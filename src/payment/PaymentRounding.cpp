#include "payment/PaymentRounding.h"

namespace {

Money stepOf(int method)
{
    switch (method) {
    case 5:
        return Money::fromDecimal(5, 2);
    case 50:
        return Money::fromDecimal(50, 2);
    case 100:
        return Money::fromUnits(1);
    default:
        return {};
    }
}

// The magnitude is cut to the decimals first, then rounded to the step with halves up; the difference is
// taken to the uncut amount so that amount plus difference lies on the step.
Money roundedDifference(Money amount, int cutDecimals, Money step)
{
    const Money magnitude = amount.abs();
    const Money cut = magnitude.roundedTo(cutDecimals, RoundingMode::TowardZero);
    const Money difference = cut.roundedToStep(step, RoundingMode::HalfAwayFromZero) - magnitude;
    return amount.isNegative() ? -difference : difference;
}

} // namespace

PaymentRounding::PaymentRounding(bool roundingIsActive, int method)
    : active_(roundingIsActive)
    , method_(method)
{}

Money PaymentRounding::difference(Money amount) const
{
    if (!active_)
        return {};
    switch (method_) {
    case 5:
        return roundedDifference(amount, 3, stepOf(5));
    case 50:
        return roundedDifference(amount, 2, stepOf(50));
    case 100:
        return amount.roundedToStep(stepOf(100), RoundingMode::HalfAwayFromZero) - amount;
    default:
        return {};
    }
}

bool PaymentRounding::fullyPaid(Money saleTotal, Money paid) const
{
    const auto missing = [paid](Money amount) { return toOre(amount - paid).abs(); };
    if (!active_ || stepOf(method_).isZero())
        return missing(saleTotal).isZero();
    // Never more than the total's own rounding is booked on the rounding tender, give or take this.
    const Money tolerance = Money::fromDecimal(4, 2);
    return missing(saleTotal + difference(saleTotal)) <= tolerance || missing(saleTotal) <= tolerance;
}

TenderCurrency::TenderCurrency(Money rate, qint64 unit)
    : rate_(rate.isZero() ? Money::fromUnits(1) : rate)
    , unit_(unit == 0 ? 1 : unit)
{}

Money TenderCurrency::toShop(Money tenderAmount) const
{
    return tenderAmount.multipliedByRatio(rate_.micros(), unit_ * Money::MicrosPerUnit);
}

Money TenderCurrency::toTender(Money shopAmount) const
{
    return shopAmount.multipliedByRatio(unit_ * Money::MicrosPerUnit, rate_.micros());
}
