/*
 * Finds the plan line that applies to an employee on a date, by weekday and by which of two
 * alternating weeks the date falls in.
 */
#include "timeclock/WorkPlan.h"

#include "frame/db/Connection.h"
#include "frame/routines/TimeParts.h"

int PlanWeek(const QDate& date)
{
    // Week 7 gives 1 and week 8 gives 2. Week 53 is followed by week 1, so plan week 1 then comes
    // twice running.
    return routines::ISOweek(date) % 2 == 1 ? 1 : 2;
}

std::optional<PlanLine> PlanLineInForce(db::Connection& connection, const QString& An_Id, const QDate& date)
{
    // A planned time of 0 is the day the database counts from: no plan.
    const QDateTime noPlan = routines::StoredDuration(routines::Duration(0));
    // Newest start date first, so row 0 is the line in force.
    const db::Rows lines = connection.query(
        QStringLiteral("SELECT AP_ID, AP_FRAKL, AP_TILKL, AP_FRADATO FROM ARBEIDSPLAN "
                       "WHERE AP_AN_ID = ? AND AP_UKEDAG = ? AND AP_UKENUMMER = ? AND AP_STATUS = 1 "
                       "AND AP_FRAKL > ? AND AP_TILKL > ? AND AP_FRADATO < ? ORDER BY AP_FRADATO DESC"),
        {An_Id.trimmed(), date.dayOfWeek(), PlanWeek(date), noPlan, noPlan,
         QDateTime(date.addDays(1), QTime(0, 0))});
    if (lines.isEmpty())
        return std::nullopt;
    return PlanLine{lines.value(0, QStringLiteral("AP_ID")).toInt(),
                    lines.dateTime(0, QStringLiteral("AP_FRAKL")),
                    lines.dateTime(0, QStringLiteral("AP_TILKL")),
                    lines.dateTime(0, QStringLiteral("AP_FRADATO")).date()};
}
