/*
 * Works out which ISO years and weeks can be picked, counted from today, and turns a picked week
 * into its closing Sunday.
 */
#include "timeclock/IsoWeekChoice.h"

#include "frame/routines/TimeParts.h"

#include <algorithm>

namespace IsoWeekChoice {

int CurrentYear(const QDate& today)
{
    if (today.month() == 12 && routines::ISOweek(today) == 1)
        return today.year() + 1;
    return today.year();
}

QList<int> Years(const QDate& today)
{
    const int current = CurrentYear(today);
    return {current - 2, current - 1, current};
}

int WeeksInYear(int year)
{
    // 28 December lies in the last ISO week of its year, so its week number is the count, 52 or
    // 53.
    return routines::ISOweek(QDate(year, 12, 28));
}

QList<int> Weeks(int year, const QDate& today)
{
    if (year > today.year())
        return {1};
    const int currentWeek = routines::ISOweek(today);
    // Early January can still lie in the last week of the year before, which this year may not have.
    const int last = (year != CurrentYear(today) || currentWeek == 1)
                         ? WeeksInYear(year)
                         : std::min(currentWeek, WeeksInYear(year));
    QList<int> weeks;
    for (int week = 1; week <= last; ++week)
        weeks.append(week);
    return weeks;
}

QDate Sunday(int year, int week)
{
    if (week == 53) {
        const QDate last(year, 12, 31);
        return last.addDays(7 - last.dayOfWeek());
    }
    // 4 January is in week 1 by definition. For 2024 it is a Thursday, so week 1 starts on 1
    // January and week 2 gives 14 January.
    const QDate fourth(year, 1, 4);
    const QDate firstMonday = fourth.addDays(1 - fourth.dayOfWeek());
    return firstMonday.addDays(7 * (week - 1) + 6);
}

} // namespace IsoWeekChoice
