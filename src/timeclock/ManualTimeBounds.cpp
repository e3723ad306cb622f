#include "timeclock/ManualTimeBounds.h"

namespace {

QDateTime minuteAfter(const QDateTime& stamp)
{
    // No stamp at all: any earlier time will do.
    return stamp.isValid() ? stamp.addSecs(60) : QDateTime(QDate(1899, 12, 30), QTime(0, 1));
}

} // namespace

ManualTimeBounds ManualTimeBounds::For(const TimeClockState& state, bool isCheckingIn,
                                       const QDateTime& automaticTime, const QDateTime& now)
{
    const QDateTime latest = state.IsIn() ? state.ClockedIn : state.ClockedOut;
    // Out and checking in, or in and checking out: the forgotten stamp is the one just asked for.
    const bool askedSide = state.IsIn() != isCheckingIn;
    return {minuteAfter(latest), askedSide ? now : automaticTime};
}
