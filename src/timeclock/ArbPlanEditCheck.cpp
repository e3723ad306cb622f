/*
 * Finds the start of the employee's latest open shift up to the end of the period and turns it
 * into a refusal text, or returns an empty string.
 */
#include "timeclock/ArbPlanEditCheck.h"

#include "frame/db/Connection.h"

#include <QLocale>

QString CheckIfArbPlanEditIsAllowed(db::Connection& connection, const QString& An_Id,
                                    const QDateTime& AToDate, const QDateTime& AFromDate)
{
    // A shift that began inside the period or before its start: both lie before its end.
    const QDateTime latest = std::max(AToDate, AFromDate);
    // A corrected time takes precedence over the stamped one, for clocking in and out alike.
    const db::Rows rows = connection.query(
        QStringLiteral("SELECT MAX(COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN)) AS INN FROM TIMER "
                       "WHERE TI_AN_ID = ? AND COALESCE(TI_KORRIGERTTIDUT, TI_TIDUT) IS NULL "
                       "AND COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) <= ?"),
        {An_Id.trimmed(), latest});
    const QDateTime clockedIn = rows.isEmpty() ? QDateTime() : rows.dateTime(0, QStringLiteral("INN"));
    // MAX over no matching shifts still gives one row, holding NULL, so validity decides rather
    // than the row count.
    if (!clockedIn.isValid())
        return QString();
    return QStringLiteral("Ikke mulig, fordi den ansatte er innstemplet (%1)")
        .arg(QLocale().toString(clockedIn, QStringLiteral("dddd d. MMM hh:mm")));
}
