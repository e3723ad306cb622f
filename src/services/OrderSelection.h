#pragma once

#include "frame/db/Connection.h"

#include <QDateTime>

// The receipts one upload pass takes: at most 50, lowest number first (those the back office refused last),
// of the last 365 days, not yet uploaded and not stock counts, that are marked ready or lie in an earlier
// clock hour than the present time. The present time is the database's own clock.
class TOrderSelection
{
public:
    static constexpr int MaxOrders = 50;

    // The receipts on the database's clock.
    static db::Rows Open(db::Connection& connection);
    // The same rule with the database taking the given moment for the present.
    static db::Rows OpenAt(db::Connection& connection, const QDateTime& now);

private:
    static QString Sql(const db::SqlDialect& dialect, const QString& now);
};
