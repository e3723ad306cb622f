#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"

#include <optional>
#include <QList>
#include <QLocale>
#include <QString>

class AmountDiscountRules;

// The amount levels of the level discount (active rows of RabattRegel, in table order).
class DiscountLevels
{
public:
    struct Level
    {
        Money Rr_FraBelop;
        Money Rr_TilBelop;
        Percent Rr_Rabatt;
    };

    DiscountLevels() = default;
    explicit DiscountLevels(QList<Level> levels)
        : levels_(std::move(levels))
    {}
    // The shop's active amount levels as the shop database holds them.
    static DiscountLevels From(const AmountDiscountRules& rules);

    bool isEmpty() const { return levels_.isEmpty(); }
    // The percent of the first level whose range holds the amount, bounds included.
    std::optional<Percent> GetRabattRegelRabatt(Money amount) const;

    struct NextLevel
    {
        Money Threshold;
        ::Percent Percent;
    };
    // The next level above the total that gives more than the receipt has now.
    NextLevel GetNextDiscountLevel(Money total, Percent Or_Ra_Rabatt) const;

private:
    QList<Level> levels_;
};

// The hint of how much more to buy for the next level.
struct DiscountHint
{
    QString DiscountMessage;
    bool blinks = false;
};
DiscountHint BuildDiscountHint(const DiscountLevels::NextLevel& next, Money total, bool boxCheckedAndVisible,
                               const QLocale& locale);
