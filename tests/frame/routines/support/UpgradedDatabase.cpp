/*
 * Upgrades a test database on construction; the free functions read the first value of a query on
 * whichever connection the caller passes.
 */
#include "UpgradedDatabase.h"

#include "support/UpgradedSchema.h"

UpgradedDatabase::UpgradedDatabase()
{
    upgradeToProgramSchema(database_);
}

void UpgradedDatabase::empty(const QStringList& tables)
{
    for (const QString& table : tables)
        connection().exec(QStringLiteral("DELETE FROM %1").arg(table));
}

QVariant scalar(db::Connection& connection, const QString& sql, const QVariantList& params)
{
    const db::Rows rows = connection.query(sql, params);
    return rows.isEmpty() ? QVariant() : rows.value(0, 0);
}

int count(db::Connection& connection, const QString& sql, const QVariantList& params)
{
    // A null QVariant converts to 0, so no row counts as 0.
    return qRound(scalar(connection, sql, params).toDouble());
}
