#pragma once

#include "frame/Money.h"

#include <QVariant>

// A receipt line's value after its discount, quantity × price × (100 − discount) / 100, exact to the
// millionth from the stored columns, so that sums agree on both database engines.
Money lineValue(const QVariant& quantity, const QVariant& price, const QVariant& discount);

// A whole-krone figure as the reports show it: halves away from zero.
Money wholeUnits(Money amount);
