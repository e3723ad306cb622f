#pragma once

#include "support/TestDatabase.h"

#include <QVariantList>

// A fresh shop database of the engine under test at the program's schema with its defaults, as a till has
// it after its first start, with a few shortcuts for the rows tests need.
class UpgradedShop
{
public:
    UpgradedShop();

    db::Connection& connection() { return database_.connection(); }
    TestDatabase& database() { return database_; }

    int exec(const QString& sql, const QVariantList& parameters = {});
    // The first row's value of the column.
    QVariant scalar(const QString& sql, const QVariantList& parameters = {});
    int count(const QString& table, const QString& where = QString(), const QVariantList& parameters = {});

    void addEmployee(const QString& anId, const QString& name);
    // A receipt row with the id, so that rows which refer to a receipt can be written.
    void addReceipt(qint64 orId);

private:
    TestDatabase database_;
};
