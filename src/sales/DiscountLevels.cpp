/*
 * Finds the discount level that fits an amount and the next one worth reaching, and builds the
 * hint about it. From copies the rules, so later changes to them do not show here.
 */
#include "sales/DiscountLevels.h"

#include "frame/data/AmountDiscountRules.h"

DiscountLevels DiscountLevels::From(const AmountDiscountRules& rules)
{
    QList<Level> levels;
    for (const AmountDiscountRules::Rule& rule : rules.rules())
        levels.append({rule.fromAmount, rule.toAmount, rule.discount});
    return DiscountLevels(std::move(levels));
}

std::optional<Percent> DiscountLevels::GetRabattRegelRabatt(Money amount) const
{
    for (const Level& level : levels_)
        if (amount >= level.Rr_FraBelop && amount <= level.Rr_TilBelop)
            return level.Rr_Rabatt;
    return std::nullopt;
}

DiscountLevels::NextLevel DiscountLevels::GetNextDiscountLevel(Money total, Percent Or_Ra_Rabatt) const
{
    std::optional<Percent> current = GetRabattRegelRabatt(total);
    if (current && *current < Or_Ra_Rabatt)
        current = Or_Ra_Rabatt;
    // Among the levels that qualify, the lowest starting amount wins. One starting at 10,000,000
    // or more is not considered.
    Money lowest = Money::fromUnits(10000000);
    std::optional<NextLevel> found;
    for (const Level& level : levels_) {
        const bool above = !current || level.Rr_Rabatt > *current;
        if (level.Rr_FraBelop > total && above && level.Rr_FraBelop < lowest) {
            lowest = level.Rr_FraBelop;
            found = NextLevel{level.Rr_FraBelop, level.Rr_Rabatt};
        }
    }
    // With no better level the threshold equals the total, so nothing remains to buy and the hint
    // does not blink.
    return found.value_or(NextLevel{total, Percent()});
}

DiscountHint BuildDiscountHint(const DiscountLevels::NextLevel& next, Money total, bool boxCheckedAndVisible,
                               const QLocale& locale)
{
    const Money remaining = next.Threshold - total;
    DiscountHint hint;
    hint.DiscountMessage =
        QStringLiteral("  Handle for %1 til, og få %2%3 rabatt")
            .arg(remaining.toString(locale, 2), next.Percent.toString(locale, 2), QStringLiteral("%"));
    // Blinks when the discounted threshold costs at most 25 more than now. With threshold 500, 10
    // percent and total 430 the gap is 500 - 50 - 430 = 20.
    const Money gap = next.Threshold - next.Percent.of(next.Threshold) - total;
    hint.blinks = !(gap > Money::fromUnits(25) || !remaining.isPositive()) && boxCheckedAndVisible;
    return hint;
}
