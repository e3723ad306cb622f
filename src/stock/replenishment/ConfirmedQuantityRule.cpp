/*
 * Parses the typed quantity by the given locale and judges it against the picked one, working
 * afresh from the text at each call.
 */
#include "stock/replenishment/ConfirmedQuantityRule.h"

std::optional<Quantity> ConfirmedQuantityRule::Parse(const QString& text) const
{
    return Quantity::tryParse(text.trimmed(), locale_);
}

bool ConfirmedQuantityRule::FarFromPicked(const QString& text) const
{
    const std::optional<Quantity> confirmed = Parse(text);
    if (!confirmed)
        return false;
    // |difference| × 100 / picked > 200, in whole thousandths; a negative picked quantity never exceeds it.
    const qint64 difference = (picked_ - *confirmed).abs().thousandths();
    // Picked 2, confirmed 6 gives 400000 > 400000, so no warning; confirmed 7 gives 500000 and
    // warns.
    return picked_.isPositive() && difference * 100 > picked_.thousandths() * 200;
}

bool ConfirmedQuantityRule::Acceptable(const QString& text) const
{
    const std::optional<Quantity> confirmed = Parse(text);
    return confirmed && confirmed->abs() <= Quantity::fromUnits(LimitUnits);
}
