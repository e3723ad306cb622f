/*
 * Works out a break as the overlap of an interval with a fixed window, capped at the longest
 * break. The overload with a connection only fetches the stamp's times and hands them to the other
 * one, so the rules stand in one place.
 */
#include "frame/routines/PauseTime.h"

#include "frame/db/Connection.h"

#include <algorithm>
#include <array>

namespace routines {

namespace {

using namespace std::chrono_literals;

constexpr Duration LongestBreak = 30min;
constexpr Duration ShortestStampWithBreak = 5h;

struct BreakWindow
{
    QTime start;
    QTime end;
};

BreakWindow breakWindow(int breakChoice)
{
    static const std::array<BreakWindow, 4> windows = {{{QTime(9, 0), QTime(13, 0)},
                                                        {QTime(13, 0), QTime(16, 0)},
                                                        {QTime(16, 0), QTime(19, 0)},
                                                        {QTime(19, 0), QTime(21, 0)}}};
    if (breakChoice < 1 || breakChoice > int(windows.size()))
        return {QTime(0, 0), QTime(0, 0)};
    // Choices count from 1 and the array from 0; the range check above must come first to keep the
    // index inside the array.
    return windows[std::size_t(breakChoice - 1)];
}

} // namespace

Duration GetPauseTime(int breakChoice, const QDateTime& from, const QDateTime& to, const QDateTime& stampIn,
                      const QDateTime& stampOut)
{
    // The length tested is that of the whole stamp, not of the interval from-to, so a one-hour
    // interval of an eight-hour stamp can still have a break. An invalid clock-in or clock-out
    // gives no break.
    if (!stampIn.isValid() || !stampOut.isValid() ||
        Duration(stampIn.msecsTo(stampOut)) < ShortestStampWithBreak)
        return Duration(0);
    const BreakWindow window = breakWindow(breakChoice);
    const Duration overlap =
        TimeTouch(from, to, QDateTime(from.date(), window.start), QDateTime(to.date(), window.end), false);
    // The cap holds per call. With choice 1, the interval 09:00-10:00 overlaps by an hour and
    // gives 30 minutes; a second interval in the same window is capped anew, not against what the
    // first one got.
    return std::min(overlap, LongestBreak);
}

Duration GetPauseTime(db::Connection& connection, int stampId, int breakChoice, const QDateTime& from,
                      const QDateTime& to)
{
    const db::Rows stamp = connection.query(
        QStringLiteral("SELECT COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) AS TIDINN, "
                       "COALESCE(TI_KORRIGERTTIDUT, TI_TIDUT) AS TIDUT FROM TIMER WHERE TI_ID = ?"),
        {stampId});
    if (stamp.isEmpty())
        return Duration(0);
    return GetPauseTime(breakChoice, from, to, stamp.dateTime(0, QStringLiteral("TIDINN")),
                        stamp.dateTime(0, QStringLiteral("TIDUT")));
}

} // namespace routines
