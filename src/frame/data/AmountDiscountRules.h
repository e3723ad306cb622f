#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"

#include <optional>
#include <QVector>

namespace db {
class Connection;
}

// The active amount discount rules (table RABATTREGEL), copied into memory at connect: a receipt whose
// amount lies in a rule's range gets that rule's discount.
class AmountDiscountRules
{
public:
    struct Rule
    {
        Money fromAmount; // RR_FRABELOP, inclusive
        Money toAmount;   // RR_TILBELOP, inclusive
        Percent discount; // RR_RABATT
    };

    // Replaces the copy with the active rules, in the order of their ids.
    void Load(db::Connection& connection);

    // The discount of the first rule whose range holds the amount, bounds included; none when no rule does.
    std::optional<Percent> GetRabattRegelRabatt(Money amount) const;
    const QVector<Rule>& rules() const { return rules_; }

private:
    QVector<Rule> rules_;
};
