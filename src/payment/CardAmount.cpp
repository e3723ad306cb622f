/*
 * Converts money into the integers card terminals expect, refusing an amount too large for an int
 * instead of letting it wrap.
 */
#include "payment/CardAmount.h"

#include "frame/Exception.h"

#include <limits>

int cardTerminalOre(Money amount)
{
    const qint64 ore = amount.abs().toScaledInteger(2, RoundingMode::HalfToEven);
    if (ore > std::numeric_limits<int>::max())
        throw Exception(QStringLiteral("Beløpet er for stort for betalingsterminalen"));
    return int(ore);
}

qint64 verifoneAmount(Money amount)
{
    // 12.34 becomes 1234 øre and then 123400.
    return amount.toScaledInteger(2) * 100;
}
