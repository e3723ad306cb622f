/*
 * Collects readable findings for a period in two passes. The first goes day by day and asks for
 * employees with an active plan line but no clock-in that day; the second asks once for rows in
 * the period still at status 1. Both share the optional employee filter, leave out names
 * containing VIKAR and go by the corrected clock-in where there is one. An empty list means that
 * neither pass found anything.
 */
#include "timeclock/TimeControl.h"

#include "frame/db/Connection.h"
#include "frame/routines/TimeParts.h"
#include "timeclock/WorkPlan.h"

#include <QLocale>
#include <QSet>

namespace {

// Returns the extra condition and appends its value in the same call. Placeholders are positional,
// so call it exactly when the parameters before the condition have been appended and those after
// it have not.
QString employeeCondition(const std::optional<QString>& An_IdFilter, QVariantList& params)
{
    if (!An_IdFilter)
        return QString();
    params.append(An_IdFilter->trimmed());
    return QStringLiteral(" AND AN_ID = ?");
}

QString weekdayName(const QDate& date)
{
    return QLocale().dayName(date.dayOfWeek(), QLocale::LongFormat);
}

} // namespace

QStringList TimeControlFindings(db::Connection& connection, const std::optional<QString>& An_IdFilter,
                                const QDateTime& from, const QDateTime& to)
{
    QStringList findings;
    const QDateTime noPlan = routines::StoredDuration(routines::Duration(0));
    // Both end dates are included whatever their time of day: Monday 08:00 to Wednesday 00:00
    // checks three days.
    for (QDate day = from.date(); day <= to.date(); day = day.addDays(1)) {
        QVariantList params{day.dayOfWeek(), PlanWeek(day), noPlan, noPlan,
                            QDateTime(day.addDays(1), QTime(0, 0))};
        const QString onlyOne = employeeCondition(An_IdFilter, params);
        // These two bounds belong to the NOT EXISTS part, which follows the employee condition in
        // the statement, so they must be appended after it.
        params.append(QDateTime(day, QTime(0, 0)));
        params.append(QDateTime(day.addDays(1), QTime(0, 0)));
        const db::Rows planned = connection.query(
            QStringLiteral(
                "SELECT DISTINCT AN_ID, AN_NAVN FROM ARBEIDSPLAN JOIN ANSATT ON (AN_ID = AP_AN_ID) "
                "WHERE AP_STATUS = 1 AND AP_UKEDAG = ? AND AP_UKENUMMER = ? AND AP_FRAKL > ? AND AP_TILKL > "
                "? "
                "AND AP_FRADATO < ? AND UPPER(AN_NAVN) NOT LIKE '%VIKAR%'") +
                onlyOne +
                QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM TIMER WHERE TI_AN_ID = AN_ID AND "
                               "COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) >= ? AND "
                               "COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) < ?) "
                               "ORDER BY AN_NAVN"),
            params);
        for (int r = 0; r < planned.size(); ++r)
            findings.append(
                QStringLiteral("Det mangler stemplinger iht. arbeidsplan på %1 for %2")
                    .arg(weekdayName(day), planned.value(r, QStringLiteral("AN_NAVN")).toString().trimmed()));
    }
    // Here the exact moments count, and BETWEEN includes both: a clock-in at the very moment of to
    // is found, one a minute later is not.
    QVariantList params{from, to};
    const QString onlyOne = employeeCondition(An_IdFilter, params);
    const db::Rows unapproved = connection.query(
        QStringLiteral(
            "SELECT AN_NAVN, COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) AS INN FROM TIMER JOIN ANSATT "
            "ON (AN_ID = TI_AN_ID) WHERE TI_STATUS = 1 AND COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) "
            "BETWEEN ? AND ? AND UPPER(AN_NAVN) NOT LIKE '%VIKAR%'") +
            onlyOne + QStringLiteral(" ORDER BY INN"),
        params);
    for (int r = 0; r < unapproved.size(); ++r)
        findings.append(QStringLiteral("Mangler godkjenning av timer på %1 for %2")
                            .arg(weekdayName(unapproved.dateTime(r, QStringLiteral("INN")).date()),
                                 unapproved.value(r, QStringLiteral("AN_NAVN")).toString().trimmed()));
    return findings;
}
