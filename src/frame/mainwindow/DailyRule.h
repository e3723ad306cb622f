#pragma once

#include <QDateTime>
#include <QTime>

// A daily action of the main timer (upgrade check, automatic settlement, clock-out, exchange rates). It is
// due at the first tick that falls at most 10 seconds after its time of day. When no tick fell in that
// window while the program ran (a busy or sleeping till), it is due at the next tick of the same day. It
// runs once for each day's time. A time of day of 00:00:00 (or none) switches it off.
class DailyRule
{
public:
    static constexpr int WindowSeconds = 10;

    // The action counts as last run a day before the program started.
    DailyRule(const QTime& timeOfDay, const QDateTime& programStart);

    bool IsUsed() const { return timeOfDay_.isValid() && timeOfDay_ > QTime(0, 0); }
    bool IsDue(const QDateTime& now) const;
    void MarkRun(const QDateTime& now) { lastRun_ = now; }
    QDateTime LastRun() const { return lastRun_; }

    // Now's time of day lies from 0 to 10 seconds after the time, both ends included.
    static bool InWindow(const QTime& timeOfDay, const QDateTime& now);

private:
    QTime timeOfDay_;
    QDateTime programStart_;
    QDateTime lastRun_;
};
