/*
 * Decides whether a daily action is due by comparing the current time with today's time of day,
 * the last run and the program start.
 */
#include "frame/mainwindow/DailyRule.h"

DailyRule::DailyRule(const QTime& timeOfDay, const QDateTime& programStart)
    : timeOfDay_(timeOfDay)
    , programStart_(programStart)
    , lastRun_(programStart.addDays(-1))
{}

bool DailyRule::InWindow(const QTime& timeOfDay, const QDateTime& now)
{
    if (!timeOfDay.isValid())
        return false;
    const int lateMs = timeOfDay.msecsTo(now.time());
    return lateMs >= 0 && lateMs <= WindowSeconds * 1000;
}

bool DailyRule::IsDue(const QDateTime& now) const
{
    if (!IsUsed())
        return false;
    const QDateTime todaysTime(now.date(), timeOfDay_);
    if (now < todaysTime || lastRun_ >= todaysTime)
        return false;
    // A time that passed before the program ran is not made up for.
    return InWindow(timeOfDay_, now) || todaysTime >= programStart_;
}
