#pragma once

#include "frame/Money.h"
#include "frame/RoundingMode.h"

// The rate of a foreign currency as the shop keeps it: the local price of a number of foreign units
// (10.5 for 1 EUR, 98.5 for 100 SEK).
class ExchangeRate
{
public:
    // The price must be positive and the unit at least 1; otherwise raises.
    ExchangeRate(Money localPriceOfUnit, qint64 unit = 1);

    Money localPriceOfUnit() const { return localPriceOfUnit_; }
    qint64 unit() const { return unit_; }

    // foreign amount × price / unit, rounded to millionths by the mode.
    Money toLocal(Money foreignAmount, RoundingMode mode = RoundingMode::HalfAwayFromZero) const;
    // local amount / (price / unit), rounded to millionths by the mode.
    Money toForeign(Money localAmount, RoundingMode mode = RoundingMode::HalfAwayFromZero) const;

    friend bool operator==(const ExchangeRate&, const ExchangeRate&) = default;

private:
    Money localPriceOfUnit_;
    qint64 unit_;
};
