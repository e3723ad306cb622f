/*
 * Reads the rule through an inner join, so an unknown employee and one without a profile both give
 * no row and are refused.
 */
#include "timeclock/StampingRight.h"

#include "frame/db/Connection.h"

bool MayStamp(db::Connection& connection, const QString& An_Id)
{
    const db::Rows profile = connection.query(
        QStringLiteral("SELECT TP_STEMPLINGSREGEL FROM ANSATT JOIN TIMEPROFIL ON AN_TP_ID = TP_ID "
                       "WHERE AN_ID = ?"),
        {An_Id.trimmed()});
    if (profile.isEmpty())
        return false;
    return (profile.value(0, 0).toInt() & 1) == 0;
}
