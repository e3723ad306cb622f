/*
 * Makes the C++ week calculation callable from SQL text on SQLite. A connection is set up through
 * its native handle, after which SQLite calls isoWeek for each value a query passes to ISOweek.
 */
#include "frame/routines/SqlFunctions.h"

#include "frame/db/Connection.h"
#include "frame/db/SqlDialect.h"
#include "frame/routines/TimeParts.h"

#include <sqlite3.h>

namespace routines {

namespace {

// NULL gives NULL, while text that does not parse as a date becomes an SQL error and fails the
// statement.
void isoWeek(sqlite3_context* context, int, sqlite3_value** arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const QDateTime moment = db::SqlDialect::parseDateTime(QString::fromUtf8(text));
    if (!moment.isValid()) {
        sqlite3_result_error(context, "ISOweek: ugyldig dato", -1);
        return;
    }
    sqlite3_result_int(context, ISOweek(moment));
}

} // namespace

bool installSqliteFunctions(sqlite3* handle)
{
    // SQLITE_DETERMINISTIC promises the same result for the same argument, which lets SQLite use
    // the function in indexes and avoid repeated calls.
    return sqlite3_create_function_v2(handle, "ISOweek", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      &isoWeek, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void installSqlFunctions(db::Connection& connection)
{
    if (connection.engine() != db::Engine::SQLite)
        return;
    auto* handle = static_cast<sqlite3*>(connection.nativeHandle());
    if (!handle || !installSqliteFunctions(handle))
        throw db::DatabaseError(QStringLiteral("Klarte ikke å sette opp databasefunksjonene"));
}

} // namespace routines
