#pragma once

#include "frame/db/Connection.h"

#include <QHash>

// The rows of a detail query read once for all the master's rows, found by the master's key: the detail
// bands of every master row without a query per row.
class DetailIndex
{
public:
    DetailIndex() = default;
    DetailIndex(db::Rows rows, const QString& keyColumn);

    const db::Rows& rows() const { return rows_; }
    // Indexes of the rows whose key equals the master's, in the query's order.
    QList<int> of(const QVariant& key) const { return index_.value(key.toString()); }

private:
    db::Rows rows_;
    QHash<QString, QList<int>> index_;
};
