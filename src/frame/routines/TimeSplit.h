#pragma once

#include "frame/routines/TimeParts.h"
#include "frame/routines/TimerRow.h"

#include <QMap>
#include <QSet>

namespace routines {

// The hours of one stamp per time code, as TIMERPRKODE keeps them: the whole span under the hand-chosen
// code (or the standard code 0), and the evening, Saturday, Sunday and eve supplements by the shop's
// fixed time windows, each only where the employee's time profile applies its code.
class TimeSplit
{
public:
    static constexpr int StandardCode = 0;
    // Employees of this profile have every hour counted one and a half times.
    static constexpr int TimeAndAHalfProfile = 3;

    // Codes with no hours, or less, are left out; an open stamp has none.
    static QMap<int, Duration> split(const TimerRow& stamp, int timeProfile, const QSet<int>& appliedCodes);
};

} // namespace routines
