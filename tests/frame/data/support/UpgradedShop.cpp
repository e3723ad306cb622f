/*
 * Runs SQL against a test database that the constructor has brought to the program's schema. The
 * row helpers go through exec() and count() through scalar(), so the statements end up on the one
 * connection of database_.
 */
#include "support/UpgradedShop.h"

#include "support/UpgradedSchema.h"

UpgradedShop::UpgradedShop()
{
    upgradeToProgramSchema(database_);
}

int UpgradedShop::exec(const QString& sql, const QVariantList& parameters)
{
    return connection().exec(sql, parameters);
}

QVariant UpgradedShop::scalar(const QString& sql, const QVariantList& parameters)
{
    const db::Rows rows = connection().query(sql, parameters);
    // An invalid QVariant also reads as null, so a caller cannot tell a missing row from a NULL
    // column.
    return rows.isEmpty() ? QVariant() : rows.value(0, 0);
}

int UpgradedShop::count(const QString& table, const QString& where, const QVariantList& parameters)
{
    // The table and the condition become part of the statement text; only values can be bound to
    // the question marks.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(table);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return scalar(sql, parameters).toInt();
}

void UpgradedShop::addEmployee(const QString& anId, const QString& name)
{
    exec(QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES (?, ?)"), {anId, name});
}

void UpgradedShop::addReceipt(qint64 orId)
{
    exec(QStringLiteral("INSERT INTO ORDRE (OR_ID) VALUES (?)"), {orId});
}
