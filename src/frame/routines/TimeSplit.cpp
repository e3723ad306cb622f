/*
 * Works out how many hours of a stamp go under each time code. split puts the whole span under one
 * code, lets Supplements measure the special hours and then merges the two. Hours under the Sunday
 * and eve codes are moved out of the span's code, while the other supplements are counted on top
 * of it. The profile's factor is applied last.
 */
#include "frame/routines/TimeSplit.h"

#include "frame/routines/Holidays.h"
#include "frame/routines/PauseTime.h"

#include <algorithm>

namespace routines {

namespace {

constexpr int EveningCode = 1;      // weekday evening 18-21
constexpr int LateCode = 2;         // weekday night after 21, Saturday 13-16
constexpr int SaturdayLateCode = 3; // Saturday after 16
constexpr int EveCode = 4;          // eves, the whole stamp
constexpr int SundayCode = 5;       // Sundays and evening opening after 21
constexpr int FirstAbsenceCode = 6; // hand-chosen codes 6 to 12 get no supplements
constexpr int LastAbsenceCode = 12;

const QTime EveningStart(18, 0);
const QTime EveningEnd(21, 0);
const QTime EveningOpeningLimit(21, 15);
const QTime DayEnd(23, 59);
const QTime SaturdayAfternoon(13, 0);
const QTime SaturdayEvening(16, 0);

// Holds references to the stamp and the code set, so both must outlive it. compute adds to hours_,
// so it is run once, before hours() is read.
class Supplements
{
public:
    Supplements(const TimerRow& stamp, const QSet<int>& appliedCodes)
        : stamp_(stamp)
        , in_(stamp.effectiveIn())
        , out_(stamp.effectiveOut())
        , appliedCodes_(appliedCodes)
    {}

    void compute()
    {
        const QDate day = in_.date();
        const int weekday = day.dayOfWeek();
        const bool holiday = IsHoliday(in_);
        const bool monToFri = !holiday && weekday <= 5;
        const Duration span(in_.msecsTo(out_));
        const Duration wholeBreak = GetPauseTime(stamp_.TI_TREKKPAUSE, in_, out_, in_, out_);

        if (weekday == 7 && !holiday) {
            add(SundayCode, span - wholeBreak);
            return;
        }
        // The limit itself is not evening opening. On an ordinary weekday a stamp 16:00 to 21:15
        // gets 15 minutes of LateCode, but one to 21:30 gets 30 minutes of SundayCode, counted
        // from 21:00, and no LateCode. Running past midnight also counts as evening opening.
        const bool eveningOpening =
            monToFri && (out_ > QDateTime(day, EveningOpeningLimit) || out_.date() > day);
        if (eveningOpening)
            add(SundayCode, Duration(std::max(in_, QDateTime(day, EveningEnd)).msecsTo(out_)));
        // Returns before the windows, so an eve gets no evening or Saturday supplements beside its
        // own code.
        if (IsEve(in_)) {
            add(EveCode, span - wholeBreak);
            return;
        }
        if (monToFri) {
            addWindow(EveningCode, EveningStart, EveningEnd);
            if (!eveningOpening)
                addWindow(LateCode, EveningEnd, DayEnd);
        } else if (!holiday && weekday == 6) {
            addWindow(LateCode, SaturdayAfternoon, SaturdayEvening);
            addWindow(SaturdayLateCode, SaturdayEvening, DayEnd);
        }
    }

    const QMap<int, Duration>& hours() const { return hours_; }

private:
    // Hours of a code the profile does not apply are dropped here, so split moves nothing out of
    // the span for them.
    void add(int code, Duration length)
    {
        if (appliedCodes_.contains(code))
            hours_[code] += length;
    }

    // The stamp's part inside the window on its first day, less the break that falls in that part.
    void addWindow(int code, const QTime& start, const QTime& end)
    {
        const QDate day = in_.date();
        const QDateTime from = std::max(in_, QDateTime(day, start));
        const QDateTime to = std::min(out_, QDateTime(day, end));
        if (from >= to)
            return;
        add(code, Duration(from.msecsTo(to)) - GetPauseTime(stamp_.TI_TREKKPAUSE, from, to, in_, out_));
    }

    const TimerRow& stamp_;
    QDateTime in_;
    QDateTime out_;
    const QSet<int>& appliedCodes_;
    QMap<int, Duration> hours_;
};

bool isAbsenceCode(const std::optional<int>& code)
{
    return code && *code >= FirstAbsenceCode && *code <= LastAbsenceCode;
}

} // namespace

QMap<int, Duration> TimeSplit::split(const TimerRow& stamp, int timeProfile, const QSet<int>& appliedCodes)
{
    const QDateTime in = stamp.effectiveIn();
    const QDateTime out = stamp.effectiveOut();
    if (!in.isValid() || !out.isValid())
        return {};

    const int spanCode = stamp.TI_MANUELL_TK_ID.value_or(StandardCode);
    QMap<int, Duration> hours;
    hours[spanCode] = Duration(in.msecsTo(out));
    if (!isAbsenceCode(stamp.TI_MANUELL_TK_ID)) {
        Supplements supplements(stamp, appliedCodes);
        supplements.compute();
        const QMap<int, Duration>& extra = supplements.hours();
        // With code 5 applied, a Sunday stamp 10:00 to 16:00 with a 30 minute break gives 5:30
        // under code 5 and leaves 0:30 here. A weekday stamp 16:00 to 20:00 without a break keeps
        // its 4 hours and gains 2 under code 1.
        hours[spanCode] -= extra.value(EveCode, Duration(0)) + extra.value(SundayCode, Duration(0));
        // Adds instead of assigning, because a hand-chosen code from 1 to 5 may be the same key as
        // a supplement.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            hours[it.key()] += it.value();
    }

    QMap<int, Duration> result;
    for (auto it = hours.cbegin(); it != hours.cend(); ++it) {
        if (it.value() <= Duration(0))
            continue;
        // Multiplies before dividing, since 3 / 2 alone is 1 in whole numbers: 5 hours become
        // 7:30.
        result.insert(it.key(),
                      timeProfile == TimeAndAHalfProfile ? Duration(it.value().count() * 3 / 2) : it.value());
    }
    return result;
}

} // namespace routines
