#pragma once

#include "frame/db/Connection.h"

namespace db {

// Runs a query and reports the engine's messages without abort; raises when the query fails.
Rows PerformSQL(Connection& connection, const QString& sql, const QVariantList& params = {});
// Runs a statement and reports the engine's messages with abort (the silent abort when there were
// any); raises when the statement fails. True when it returns.
bool PerformExecSQL(Connection& connection, const QString& sql, const QVariantList& params = {});

} // namespace db
