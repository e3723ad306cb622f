#pragma once

#include <QDate>
#include <QList>

// The years and ISO weeks the approval screen offers, and the days of a chosen week.
namespace IsoWeekChoice {

// The year of the current week: in December, once ISO week 1 has begun, the next year.
int CurrentYear(const QDate& today);
// The current year and the two before it, oldest first.
QList<int> Years(const QDate& today);
// The weeks that can be chosen in the year: none after the current one.
QList<int> Weeks(int year, const QDate& today);
int WeeksInYear(int year);
// The Sunday of the week; week 53 is the week that holds 31 December.
QDate Sunday(int year, int week);

} // namespace IsoWeekChoice
