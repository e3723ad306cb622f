#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Norwegian public holidays and eves, which the time rules and the time screens go by.
namespace routines {

// Easter Sunday of the Gregorian calendar.
QDate EasterSunday(int year);

// "17. Mai", "Langfredag", "Julaften" ...; a null text on any other day.
QString GetHolidayName(const QDateTime& moment);

// Days with holiday pay: 1 and 17 May, Maundy Thursday to Easter Monday (but Easter Saturday), 25 and 26
// December, New Year's Day, Whit Sunday and Whit Monday.
bool IsHoliday(const QDateTime& moment);

// Easter Saturday (up to and including midnight at its end), 24 and 31 December, Ascension Day and
// Whit Saturday.
bool IsEve(const QDateTime& moment);

} // namespace routines
