#pragma once

#include "support/TestDatabase.h"

#include <memory>

// A fresh shop database of the engine under test, brought to the program's schema and defaults, with
// the database routines installed, as the data module leaves it after connecting.
class UpgradedDatabase
{
public:
    UpgradedDatabase();

    db::Connection& connection() { return database_.connection(); }
    TestDatabase& database() { return database_; }

    // Deletes every row of the tables, children first (names from the test, never from input).
    void empty(const QStringList& tables);

private:
    TestDatabase database_;
};

// The first value of a query: NULL when there is no row.
QVariant scalar(db::Connection& connection, const QString& sql, const QVariantList& params = {});
int count(db::Connection& connection, const QString& sql, const QVariantList& params = {});
