#pragma once

#include "frame/Money.h"

// The cash rounding of the amount to collect and when a sale counts as paid. Rounding exists only while
// the rounding tender (100) is active; then the residue of a completed sale is booked on it.
class PaymentRounding
{
public:
    // method: 5 (to 0.05), 50 (to 0.50), 100 (to whole units); any other rounds nothing.
    PaymentRounding(bool roundingIsActive, int method);

    bool isActive() const { return active_; }
    int method() const { return method_; }

    // What rounds the amount: rounded amount − amount, the sign following the amount.
    Money difference(Money amount) const;
    // While the amount is rounded, what the payments may miss the amount they meet by: the rounded amount
    // (cash) or the sale total (a card paying the exact rest). Without rounding a sale is paid to the øre.
    bool fullyPaid(Money saleTotal, Money paid) const;

private:
    bool active_;
    int method_;
};

// Amounts typed for a tender of another currency, and shop amounts shown in it.
class TenderCurrency
{
public:
    // rate: the shop-currency value of unit units; a rate or unit of 0 counts as 1.
    TenderCurrency(Money rate, qint64 unit);

    Money rate() const { return rate_; }
    qint64 unit() const { return unit_; }

    // x × rate / unit, to millionths.
    Money toShop(Money tenderAmount) const;
    // y / rate × unit, to millionths.
    Money toTender(Money shopAmount) const;

private:
    Money rate_;
    qint64 unit_;
};

// Amounts stored on a payment: two decimals, halves away from zero.
inline Money toOre(Money amount)
{
    return amount.roundedTo(2, RoundingMode::HalfAwayFromZero);
}
