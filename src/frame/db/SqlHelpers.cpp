/*
 * Runs SQL on the connection and then passes on the engine's messages; a query's rows are already
 * held when its messages are reported.
 */
#include "frame/db/SqlHelpers.h"

#include "frame/db/ErrorReporter.h"

namespace db {

Rows PerformSQL(Connection& connection, const QString& sql, const QVariantList& params)
{
    Rows rows = connection.query(sql, params);
    CheckAndReportADOError(connection, false);
    return rows;
}

bool PerformExecSQL(Connection& connection, const QString& sql, const QVariantList& params)
{
    connection.exec(sql, params);
    CheckAndReportADOError(connection, true);
    return true;
}

} // namespace db
