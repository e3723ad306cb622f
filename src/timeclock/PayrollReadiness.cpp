/*
 * Gathers the stamps that block payroll in one query, where a corrected time goes before the
 * stamped one.
 */
#include "timeclock/PayrollReadiness.h"

#include "frame/db/Connection.h"

QList<PayrollHold> PayrollHolds(db::Connection& connection, const QDateTime& until)
{
    // A row without clock-out counts only below status 16, a row with status 1 in either case. The
    // LEFT JOIN keeps stamps with no matching employee.
    const db::Rows rows = connection.query(
        QStringLiteral(
            "SELECT TI_AN_ID, AN_NAVN, TI_STATUS, COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) AS INN, "
            "COALESCE(TI_KORRIGERTTIDUT, TI_TIDUT) AS UT FROM TIMER LEFT JOIN ANSATT ON (AN_ID = TI_AN_ID) "
            "WHERE COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN) <= ? AND ((COALESCE(TI_KORRIGERTTIDUT, "
            "TI_TIDUT) IS NULL AND TI_STATUS < 16) OR TI_STATUS = 1) "
            "ORDER BY TI_AN_ID, COALESCE(TI_KORRIGERTTIDINN, TI_TIDINN)"),
        {until});
    QList<PayrollHold> holds;
    for (int r = 0; r < rows.size(); ++r) {
        const QDateTime out = rows.dateTime(r, QStringLiteral("UT"));
        // The missing clock-out is tested first, so an open row with status 1 reads "Ikke
        // utstemplet".
        holds.append({rows.value(r, QStringLiteral("TI_AN_ID")).toString().trimmed(),
                      rows.value(r, QStringLiteral("AN_NAVN")).toString().trimmed(),
                      rows.dateTime(r, QStringLiteral("INN")), out,
                      out.isValid() ? QStringLiteral("Ikke godkjent eller avvist")
                                    : QStringLiteral("Ikke utstemplet")});
    }
    return holds;
}
