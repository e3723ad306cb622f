#pragma once

#include "frame/Prompter.h"

#include <optional>

// The limits on the quantity of the next product that the keypad's "Antall (x)" key sets.
class QuantityRule
{
public:
    explicit QuantityRule(Prompter& prompter)
        : prompter_(prompter)
    {}

    bool ZeroQtyAllowed = false;
    // 0 means no upper limit.
    double MaxQtyAllowed = 0;

    // The quantity to take, or none when it stays as it was; says why a wanted quantity is refused
    // and asks before a large one is taken.
    std::optional<double> decide(double wanted) const;

private:
    Prompter& prompter_;
};
