#pragma once

#include "frame/db/Connection.h"

#include <functional>
#include <QString>
#include <QVariantList>

// Runs a query that a template file holds. Anyone with the label level can edit such a file, so the
// query must be one SELECT, and the connection is read-only while it runs (SQLite query_only, a
// read-only transaction on PostgreSQL): what tries to write is refused by the database and writes nothing.
namespace ReadOnlyQuery {

// Named parameters (":va_id") take the values of the same names, without regard to case; raises with
// the user's message for a query that is refused or fails.
db::Rows run(db::Connection& connection, const QString& sql,
             const std::function<QVariant(const QString&)>& parameter);

} // namespace ReadOnlyQuery
