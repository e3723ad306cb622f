#pragma once

#include "frame/routines/TimerRow.h"

#include <optional>
#include <QList>

namespace routines {

// One stamp as a statement writes it: the stored row before (none for an insert) and the row after.
struct TimerChange
{
    std::optional<TimerRow> before;
    TimerRow after;
};

// The refusals of the time-stamp rules. Each raises its text as a RoutineError with its error number.
class TimerRules
{
public:
    static constexpr int RuleErrorNumber = 30006;
    static constexpr int ConflictErrorNumber = 50001;
    static constexpr int LockedStatus = 16;
    static constexpr int SelfCertifiedSickLeaveReason = 72;
    static constexpr int OtherShopTimeCode = 10;

    // Raises the first refusal the changes meet. others: the stored stamps of the same employees that
    // the statement does not write.
    static void check(const QList<TimerChange>& changes, const QList<TimerRow>& others, const QDateTime& now);

    // An update that changes nothing but the status and leaves every stamp at 16 or more: the hours per
    // time code stay as they are.
    static bool onlyLockedStatusChanges(const QList<TimerChange>& changes);
};

} // namespace routines
