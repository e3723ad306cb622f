#pragma once

#include "frame/Money.h"

class LumoraBookings;
class Ordre;

// The bonus of a completed sale with a discount card, recorded for booking once the sale is saved.
class BonusBookings
{
public:
    // appliedBonus: the sale's GetAppliedBonus, -1 when it has no bonus line. giveBack: the change paid out.
    static void Record(LumoraBookings& bookings, Ordre& sale, bool EnableBonus, Money appliedBonus,
                       Money giveBack);
    // What earns bonus: the payments in cash, by card and tender 8, less the change.
    static Money BonusableAmount(Ordre& sale, Money giveBack);
};
