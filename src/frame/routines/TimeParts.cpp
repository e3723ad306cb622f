/*
 * Turns date-times into week numbers, dates and millisecond lengths, and measures overlaps through
 * Functions::IntervalOverlap. StoredDuration and DurationOf undo each other around the same base
 * date, so a change to one needs the matching change in the other.
 */
#include "frame/routines/TimeParts.h"

#include "frame/Functions.h"

namespace routines {

namespace {

constexpr qint64 MSecsPerDay = 24 * 60 * 60 * 1000;

const QDate StoredDurationBase(1900, 1, 1);

} // namespace

int ISOweek(const QDate& date)
{
    // The number comes without its year: 2021-01-01 gives 53, a week of 2020. An invalid date
    // gives 0.
    return date.weekNumber();
}

int ISOweek(const QDateTime& moment)
{
    return ISOweek(moment.date());
}

QDateTime DatePart(const QDateTime& moment)
{
    return QDateTime(moment.date(), QTime(0, 0));
}

Duration TimePart(const QDateTime& moment)
{
    return Duration(moment.time().msecsSinceStartOfDay());
}

Duration TimeTouch(const QDateTime& start1, const QDateTime& end1, const QDateTime& start2,
                   const QDateTime& end2, bool timesOnly)
{
    return Functions::IntervalOverlap(timesOnly, start1, end1, start2, end2);
}

Duration TimeRegelTid(const QDateTime& from, const QDateTime& to, const QTime& ruleStart,
                      const QTime& ruleEnd)
{
    const QDate day = from.date();
    return TimeTouch(from, to, QDateTime(day, ruleStart), QDateTime(day, ruleEnd), false);
}

// Built from the calendar fields, not from seconds since the epoch, so that the zone rules of 1900 play
// no part.
QDateTime StoredDuration(Duration length)
{
    const qint64 ms = length.count();
    qint64 days = ms / MSecsPerDay;
    qint64 rest = ms % MSecsPerDay;
    // Division rounds towards zero, so a negative length leaves a negative rest, which no time of
    // day can hold. For -1 hour, days 0 and rest -1 hour become -1 and 23 hours, stored as
    // 1899-12-31 23:00.
    if (rest < 0) {
        rest += MSecsPerDay;
        --days;
    }
    return QDateTime(StoredDurationBase.addDays(days), QTime::fromMSecsSinceStartOfDay(int(rest)));
}

Duration DurationOf(const QDateTime& stored)
{
    return Duration(StoredDurationBase.daysTo(stored.date()) * MSecsPerDay +
                    stored.time().msecsSinceStartOfDay());
}

} // namespace routines
