/*
 * Decides whether a set of stamp changes may be written. check gathers the changed rows and the
 * employees' other stored stamps in a Checker, then runs the rules one after another; the first
 * hit raises and ends the check. Some rules look at one row alone, others compare it with the
 * employee's remaining stamps. Nothing here reads or writes the database, so the caller must
 * supply the stored rows and the current time.
 */
#include "frame/routines/TimerRules.h"

#include "frame/routines/RoutineError.h"

#include <functional>

namespace routines {

namespace {

const QString LockedMessage = QStringLiteral("Du kan ikke endre timer som er oppdatert/lønnskjørt");
const QString FutureMessage = QStringLiteral("Du kan ikke sette inn tidspunkt fremover i tid");
const QString HalfCorrectedMessage =
    QStringLiteral("Når du korrigerer tidspunkt, så må både inn og ut tidspunkt korrigeres.");
const QString OutBeforeInMessage = QStringLiteral("Ut tidspunkt må være større enn inn tidspunkt.");
const QString CorrectedOutBeforeInMessage =
    QStringLiteral("Korrigert ut tidspunkt må være større enn korrigert inn tidspunkt.");
const QString SeveralOpenMessage = QStringLiteral("Du kan ikke ha mer enn 1 stempling uten tid ut.");
const QString OverlapMessage =
    QStringLiteral("Du kan ikke ha stemplinger hvor tidspunkt overlapper hverandre..");
const QString SickLeaveMessage =
    QStringLiteral("Du kan ikke bruke egenmelding her, fordi egenmeldinger er brukt opp i perioden");
const QString OtherShopMessage = QStringLiteral("Du skal kun stemple i den butikken du faktisk har arbeidet");

constexpr int SickLeaveGapFrom = 2;
constexpr int SickLeaveGapTo = 16;

// Ignores case and padding, as employeeKey in TimerWriter does when it picks whose stamps to load;
// the two need to agree.
bool sameEmployee(const TimerRow& a, const TimerRow& b)
{
    return a.TI_AN_ID.trimmed().compare(b.TI_AN_ID.trimmed(), Qt::CaseInsensitive) == 0;
}

// A missing time is not later, and a time equal to now passes.
bool isLater(const QDateTime& moment, const QDateTime& now)
{
    return moment.isValid() && moment > now;
}

// A stamp without an end lasts on: it still overlaps whatever begins after it.
bool overlaps(const TimerRow& a, const TimerRow& b)
{
    // Ends are exclusive: 08-12 and 12-16 do not overlap, since 12 < 12 is false. An open stamp
    // from 08 overlaps 12-16, but an open stamp from 16 does not overlap 08-12.
    const QDateTime aEnd = a.effectiveOut();
    const QDateTime bEnd = b.effectiveOut();
    const bool aStartsBeforeBEnds = !bEnd.isValid() || a.effectiveIn() < bEnd;
    const bool bStartsBeforeAEnds = !aEnd.isValid() || b.effectiveIn() < aEnd;
    return aStartsBeforeBEnds && bStartsBeforeAEnds;
}

bool isSelfCertifiedSickLeave(const TimerRow& row)
{
    return row.TI_GODKJENN_GR_ID == TimerRules::SelfCertifiedSickLeaveReason;
}

// Counts calendar days between the starts, in either direction. From 1 March, 2 March is 1 day
// away and passes, 3 to 17 March are 2 to 16 days away and are refused, and 18 March passes again.
bool tooCloseForSickLeave(const TimerRow& a, const TimerRow& b)
{
    const qint64 days = qAbs(a.effectiveIn().date().daysTo(b.effectiveIn().date()));
    return days >= SickLeaveGapFrom && days <= SickLeaveGapTo;
}

class Checker
{
public:
    // The rows as they will be written join the stored ones, so two stamps of the same statement
    // are also checked against each other. changes is kept by reference and must outlive the
    // checker.
    Checker(const QList<TimerChange>& changes, const QList<TimerRow>& others)
        : changes_(changes)
    {
        for (const TimerChange& change : changes)
            stamps_.append(change.after);
        stamps_.append(others);
    }

    // Tries one rule on all the changes before the next rule is run. With an overlap in the first
    // change and a future time in the second, the future message is raised, because that rule
    // comes earlier in check.
    void refuseEach(int number, const QString& message,
                    const std::function<bool(const TimerChange&)>& refused) const
    {
        for (const TimerChange& change : changes_) {
            if (refused(change))
                throw RoutineError(number, message);
        }
    }

    // Every other stamp of the employee as it stands after the statement.
    bool anyOtherOfEmployee(const TimerChange& change, const std::function<bool(const TimerRow&)>& test) const
    {
        // TI_ID is what keeps a stamp from being compared with itself, so two new rows sharing an
        // id are not compared with each other.
        for (const TimerRow& stamp : stamps_) {
            if (stamp.TI_ID != change.after.TI_ID && sameEmployee(stamp, change.after) && test(stamp))
                return true;
        }
        return false;
    }

private:
    const QList<TimerChange>& changes_;
    QList<TimerRow> stamps_;
};

} // namespace

void TimerRules::check(const QList<TimerChange>& changes, const QList<TimerRow>& others, const QDateTime& now)
{
    const Checker checker(changes, others);
    // Compares whole rows, so writing a locked stamp back unchanged passes, while any difference
    // is refused, a lower status included. Going from status 1 to 16 passes, since the old status
    // decides.
    checker.refuseEach(RuleErrorNumber, LockedMessage, [](const TimerChange& change) {
        return change.before && change.before->TI_STATUS >= LockedStatus && *change.before != change.after;
    });
    checker.refuseEach(RuleErrorNumber, FutureMessage, [&now](const TimerChange& change) {
        const TimerRow& row = change.after;
        return isLater(row.TI_TIDINN, now) || isLater(row.TI_TIDUT, now) ||
               isLater(row.TI_KORRIGERTTIDINN, now) || isLater(row.TI_KORRIGERTTIDUT, now);
    });
    // Once this has passed, a changed row takes both effective times from the correction or both
    // from the stamping, never one of each. The overlap rule below builds on that.
    checker.refuseEach(RuleErrorNumber, HalfCorrectedMessage, [](const TimerChange& change) {
        return change.after.TI_KORRIGERTTIDINN.isValid() != change.after.TI_KORRIGERTTIDUT.isValid();
    });
    checker.refuseEach(RuleErrorNumber, OutBeforeInMessage, [](const TimerChange& change) {
        return change.after.TI_TIDUT.isValid() && change.after.TI_TIDUT < change.after.TI_TIDINN;
    });
    checker.refuseEach(RuleErrorNumber, CorrectedOutBeforeInMessage, [](const TimerChange& change) {
        const TimerRow& row = change.after;
        return row.TI_KORRIGERTTIDINN.isValid() && row.TI_KORRIGERTTIDUT.isValid() &&
               row.TI_KORRIGERTTIDUT < row.TI_KORRIGERTTIDINN;
    });
    // Open is judged by TI_TIDUT alone, so corrected times do not close a stamp for this rule.
    checker.refuseEach(RuleErrorNumber, SeveralOpenMessage, [&checker](const TimerChange& change) {
        return !change.after.TI_TIDUT.isValid() &&
               checker.anyOtherOfEmployee(change,
                                          [](const TimerRow& other) { return !other.TI_TIDUT.isValid(); });
    });
    checker.refuseEach(ConflictErrorNumber, OverlapMessage, [&checker](const TimerChange& change) {
        return checker.anyOtherOfEmployee(
            change, [&change](const TimerRow& other) { return overlaps(change.after, other); });
    });
    checker.refuseEach(ConflictErrorNumber, SickLeaveMessage, [&checker](const TimerChange& change) {
        return isSelfCertifiedSickLeave(change.after) &&
               checker.anyOtherOfEmployee(change, [&change](const TimerRow& other) {
                   return isSelfCertifiedSickLeave(other) && tooCloseForSickLeave(change.after, other);
               });
    });
    checker.refuseEach(RuleErrorNumber, OtherShopMessage, [](const TimerChange& change) {
        return change.after.TI_MANUELL_TK_ID == OtherShopTimeCode;
    });
}

// The old status may be below the limit: 1 to 16 counts when nothing else differs. One insert or
// one other difference makes the answer false for the whole list, and an empty list gives false.
bool TimerRules::onlyLockedStatusChanges(const QList<TimerChange>& changes)
{
    for (const TimerChange& change : changes) {
        if (!change.before || change.after.TI_STATUS < LockedStatus)
            return false;
        // Putting the old status into a copy lets operator== compare all the other fields, so a
        // field added to TimerRow is covered without a change here.
        TimerRow withOldStatus = change.after;
        withOldStatus.TI_STATUS = change.before->TI_STATUS;
        if (withOldStatus != *change.before)
            return false;
    }
    return !changes.isEmpty();
}

} // namespace routines
