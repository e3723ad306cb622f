/*
 * Binds a table to a row number and hands out that row's fields by name, converted to the type
 * asked for.
 */
#pragma once

#include "frame/db/MemTable.h"

// Reads a row of an in-memory table without moving its cursor.
class RowValues
{
public:
    RowValues(const db::MemTable& table, int row)
        : table_(table)
        , row_(row)
    {}

    QVariant value(const QString& field) const { return table_.valueAt(row_, table_.fieldIndex(field)); }
    bool isNull(const QString& field) const { return value(field).isNull(); }
    QString str(const QString& field) const { return value(field).toString(); }
    QString trimmed(const QString& field) const { return str(field).trimmed(); }
    // A null value comes back as 0, so isNull is needed to tell it from a stored zero.
    qint64 integer(const QString& field) const { return value(field).toLongLong(); }
    bool boolean(const QString& field) const { return value(field).toBool(); }
    Money money(const QString& field) const { return value(field).value<Money>(); }
    Quantity quantity(const QString& field) const { return value(field).value<Quantity>(); }
    Percent percent(const QString& field) const { return value(field).value<Percent>(); }

private:
    // Held by reference, so the table must outlive this reader.
    const db::MemTable& table_;
    int row_;
};
