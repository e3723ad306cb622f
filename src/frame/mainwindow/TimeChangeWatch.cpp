/*
 * Compares how far the wall clock and the boot clock moved between two calls.
 */
#include "frame/mainwindow/TimeChangeWatch.h"

#include <ctime>

namespace {

qint64 millisecondsSinceBoot()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

// The clocks must be set before the first readings, which the member order ensures.
TimeChangeWatch::TimeChangeWatch(WallClock wall, ElapsedClock elapsed)
    : wall_(wall ? std::move(wall) : WallClock(&QDateTime::currentDateTimeUtc))
    , elapsed_(elapsed ? std::move(elapsed) : ElapsedClock(&millisecondsSinceBoot))
    , lastWall_(wall_())
    , lastElapsed_(elapsed_())
{}

bool TimeChangeWatch::Changed()
{
    const QDateTime wall = wall_();
    const qint64 elapsed = elapsed_();
    // If the wall clock moves 3,605,000 ms while 5,000 ms pass, the drift is 3,600,000 and counts
    // as a change. Exactly 2,000 doesn't.
    const qint64 drift = lastWall_.msecsTo(wall) - (elapsed - lastElapsed_);
    lastWall_ = wall;
    lastElapsed_ = elapsed;
    return drift > ToleranceMs || drift < -ToleranceMs;
}
