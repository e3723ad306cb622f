/*
 * Classifies a moment by its calendar date, either by fixed month and day or by its distance in
 * days from the Easter Sunday of the same year. GetHolidayName looks the date up in a table, while
 * IsHoliday and IsEve test their own conditions. A day that is added or moved must therefore be
 * changed in the table and in the conditions.
 */
#include "frame/routines/Holidays.h"

#include <array>

namespace routines {

namespace {

struct NamedDay
{
    int month; // 0 for a day counted from Easter Sunday
    int day;   // day of the month, or days after Easter Sunday
    const char* name;
};

constexpr std::array<NamedDay, 16> NamedDays = {{
    {5, 1, "1. Mai"},
    {5, 17, "17. Mai"},
    {0, -3, "Skjærtorsdag"},
    {0, -2, "Langfredag"},
    {0, -1, "Påskeaften"},
    {0, 0, "1. Påskedag"},
    {0, 1, "2. Påskedag"},
    {12, 24, "Julaften"},
    {12, 25, "1. Juledag"},
    {12, 26, "2. Juledag"},
    {12, 31, "1. Nyttårsaften"},
    {1, 1, "1. Nyttårsdag"},
    {0, 39, "Kristi Himmelf.dag"},
    {0, 48, "Pinseaften"},
    {0, 49, "1. Pinsedag"},
    {0, 50, "2. Pinsedag"},
}};

bool isOn(const NamedDay& named, const QDate& date)
{
    // Example: {0, 39} in 2024 is 31 March plus 39 days, 9 May.
    if (named.month == 0)
        return EasterSunday(date.year()).addDays(named.day) == date;
    return date.month() == named.month && date.day() == named.day;
}

int daysAfterEaster(const QDate& date)
{
    return int(EasterSunday(date.year()).daysTo(date));
}

} // namespace

QDate EasterSunday(int year)
{
    // The anonymous Gregorian computus.
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // The sum holds month and day together. For 2024, h = 4, l = 5 and m = 0 give 123: 123 / 31 =
    // 3 and 123 % 31 + 1 = 31, so 31 March.
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

QString GetHolidayName(const QDateTime& moment)
{
    const QDate date = moment.date();
    // The first match wins, so the table's order matters: with Easter on 29 March, Whit Sunday
    // falls on 17 May and is named "17. Mai".
    for (const NamedDay& named : NamedDays) {
        if (isOn(named, date))
            return QString::fromUtf8(named.name);
    }
    return {};
}

bool IsHoliday(const QDateTime& moment)
{
    const QDate date = moment.date();
    const int month = date.month();
    const int day = date.day();
    if ((month == 5 && (day == 1 || day == 17)) || (month == 12 && (day == 25 || day == 26)) ||
        (month == 1 && day == 1))
        return true;
    const int fromEaster = daysAfterEaster(date);
    return (fromEaster >= -3 && fromEaster <= 1 && fromEaster != -1) || fromEaster == 49 || fromEaster == 50;
}

bool IsEve(const QDateTime& moment)
{
    const QDate date = moment.date();
    if (date.month() == 12 && (date.day() == 24 || date.day() == 31))
        return true;
    const int fromEaster = daysAfterEaster(date);
    // IsHoliday answers true for this same moment, so the two are not exclusive.
    if (fromEaster == 0 && moment.time() == QTime(0, 0))
        return true; // Easter Saturday runs up to and including midnight
    return fromEaster == -1 || fromEaster == 39 || fromEaster == 48;
}

} // namespace routines
