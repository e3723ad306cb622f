#pragma once

#include "frame/routines/TimeParts.h"

#include <QDateTime>

namespace db {
class Connection;
}

namespace routines {

// The break to deduct from the interval [from, to] of a stamp: the interval's overlap with the break
// window of the stamp's break choice (1 = 09-13, 2 = 13-16, 3 = 16-19, 4 = 19-21; any other choice has
// none), at most 30 minutes, and only when the stamp lasts at least 5 whole hours. The window starts on
// the date of from and ends on the date of to.
Duration GetPauseTime(int breakChoice, const QDateTime& from, const QDateTime& to, const QDateTime& stampIn,
                      const QDateTime& stampOut);

// The same for a stored stamp, its corrected times first; 0 when there is no such stamp.
Duration GetPauseTime(db::Connection& connection, int stampId, int breakChoice, const QDateTime& from,
                      const QDateTime& to);

} // namespace routines
