#pragma once

#include <chrono>
#include <QDateTime>
#include <QTime>

// Date and time values the time rules are built from. A length of time is kept in milliseconds; the
// database keeps it as a date-time counted from 1900-01-01 00:00 (StoredDuration).
namespace routines {

using Duration = std::chrono::milliseconds;

// The ISO 8601 week number (weeks start on Monday; week 1 holds the year's first Thursday).
int ISOweek(const QDate& date);
int ISOweek(const QDateTime& moment);

// The date at midnight.
QDateTime DatePart(const QDateTime& moment);
// The time of day.
Duration TimePart(const QDateTime& moment);

// The length of the overlap of two intervals, 0 when they only touch or do not meet; with timesOnly
// only their times of day count.
Duration TimeTouch(const QDateTime& start1, const QDateTime& end1, const QDateTime& start2,
                   const QDateTime& end2, bool timesOnly);

// The part of the interval that lies inside a rule's hours on the day the interval starts.
Duration TimeRegelTid(const QDateTime& from, const QDateTime& to, const QTime& ruleStart,
                      const QTime& ruleEnd);

// A length of time as the database stores it, and back.
QDateTime StoredDuration(Duration length);
Duration DurationOf(const QDateTime& stored);

} // namespace routines
