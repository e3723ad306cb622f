/*
 * Turns a typed new amount into a discount percentage and decides whether OK may take it. check
 * relies on percent, so the figure shown and the one accepted follow the same calculation.
 */
#include "sales/dialogs/SubTotalDiscount.h"

#include "sales/DiscountRules.h"

std::optional<Money> SubTotalDiscount::read(const QString& text) const
{
    return Money::tryParse(text, locale_);
}

std::optional<Percent> SubTotalDiscount::percent(Money before, const QString& after, bool rangeChecked) const
{
    const std::optional<Money> amount = read(after);
    if (!amount || before.isZero())
        return std::nullopt;
    // From 200 to 150 is 50 of 200, or 25 %. From 200 to 250 gives -25 %, which is refused when
    // rangeChecked is set.
    const Percent result = ratioPercent(before - *amount, before);
    if (rangeChecked && (result < Percent() || result > Percent::fromWhole(100)))
        return std::nullopt;
    return result;
}

SubTotalDiscount::Check SubTotalDiscount::check(Money before, const QString& after, bool rangeChecked,
                                                bool zeroConfirmed) const
{
    const std::optional<Money> amount = read(after);
    // Zero typed where the amount was already zero skips the question and ends as Invalid, since
    // percent has nothing to divide by.
    if (amount && amount->isZero() && *amount != before && !zeroConfirmed)
        return Check::AskZero;
    // A subtotal outside 0 to 100 % has no percentage at all: taking it as no discount would hide the
    // clerk's mistake.
    const std::optional<Percent> result = percent(before, after, rangeChecked);
    if (!result || *result > Percent::fromWhole(100) || *result < Percent::fromWhole(-100))
        return Check::Invalid;
    return Check::Accept;
}
