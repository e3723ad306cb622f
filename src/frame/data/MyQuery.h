#pragma once

#include "frame/db/Connection.h"

#include <QString>
#include <QVariantList>

// One query on the shop-database connection that a screen keeps and reopens: its text and parameters are
// set, it is opened (read in full) and its current record's fields are read by name.
class TMyQuery
{
public:
    explicit TMyQuery(db::Connection& connection)
        : connection_(connection)
    {}

    // Closes the query and replaces its text; the values travel as bound parameters ("?").
    void SetSQL(const QString& sql, const QVariantList& parameters = {});
    // Closes the query and forgets its text.
    void Clear();
    // Runs the query; raises db::DatabaseError when the database refuses it.
    void Open();
    // Reads the query again. When the database refuses it the rows read before stay current, and the
    // error is raised.
    void Refresh();
    void Close();

    bool Active() const { return active_; }
    // No current record: closed, or open without rows.
    bool IsEmpty() const { return !active_ || rows_.isEmpty(); }
    // The current record's value; null when there is no record. Raises for a field the query lacks and
    // when the query is closed.
    QVariant FieldByName(const QString& name) const;
    // All records of the open query.
    const db::Rows& Records() const;

private:
    db::Connection& connection_;
    QString sql_;
    QVariantList parameters_;
    db::Rows rows_;
    bool active_ = false;
};
