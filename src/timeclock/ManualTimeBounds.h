#pragma once

#include "timeclock/TimeClock.h"

#include <QDateTime>

// The span a forgotten stamp may be typed in: from a minute after the employee's latest stamp of the side
// the clerk is on, up to now or, for the side the time clock was asked to stamp, the moment the clock read.
struct ManualTimeBounds
{
    QDateTime MinTime;
    QDateTime MaxTime;

    // isCheckingIn: the time clock's last action stamped in.
    static ManualTimeBounds For(const TimeClockState& state, bool isCheckingIn,
                                const QDateTime& automaticTime, const QDateTime& now);
    // No minute lies between the bounds.
    bool Empty() const { return MinTime >= MaxTime; }
};
