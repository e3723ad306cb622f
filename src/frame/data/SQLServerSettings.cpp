/*
 * Works out on which weekday the connection starts its week, by comparing today's day number with
 * the calendar's.
 */
#include "frame/data/SQLServerSettings.h"

#include "frame/db/Connection.h"

TSQLServerSettings::TSQLServerSettings(db::Connection& connection)
{
    const db::SqlDialect& dialect = connection.dialect();
    const db::Rows rows = connection.query(QStringLiteral("SELECT %1 AS Today, %2 AS DayNumber")
                                               .arg(dialect.today(), dialect.weekday(dialect.today())));
    const int isoDay = rows.dateTime(0, QStringLiteral("Today")).date().dayOfWeek();
    // On a Wednesday (isoDay 3), number 3 gives 1, Monday; number 4 gives -1, wrapped to 6, so 7,
    // Sunday.
    const int dayNumber = rows.first(QStringLiteral("DayNumber")).toInt();
    // The day that carries number 1 lies (dayNumber - 1) days before today.
    dateFirst_ = static_cast<unsigned char>(((isoDay - dayNumber) % 7 + 7) % 7 + 1);
}
