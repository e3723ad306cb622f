#pragma once

#include <functional>
#include <QDateTime>

// Notices that the date or time of the system was set: the wall clock moved other than the time that
// passed (sleep included).
class TimeChangeWatch
{
public:
    using WallClock = std::function<QDateTime()>;
    using ElapsedClock = std::function<qint64()>; // milliseconds since boot, sleep included

    static constexpr qint64 ToleranceMs = 2000;

    TimeChangeWatch(WallClock wall = {}, ElapsedClock elapsed = {});

    // True once for every change since the last call.
    bool Changed();

private:
    WallClock wall_;
    ElapsedClock elapsed_;
    QDateTime lastWall_;
    qint64 lastElapsed_;
};
