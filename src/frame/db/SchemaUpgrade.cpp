/*
 * Lifts the database schema from its stored version to CurrentVersion. UpgradeDatabase reads the
 * version, turns it into a list of script numbers and runs those scripts and the version update
 * inside one transaction. ApplyDefaultsScript is a separate step that opens no transaction of its
 * own.
 */
#include "frame/db/SchemaUpgrade.h"

#include "frame/db/Connection.h"
#include "frame/db/ErrorReporter.h"
#include "frame/db/NumberSeries.h"
#include "frame/db/ScriptRunner.h"
#include "frame/db/SqlDialect.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"

namespace db {

// Version 22 gives 20, 23, 24 and so on up to 285; version 285 gives an empty list. Step 2 has no
// script to run.
QList<int> SchemaUpgrade::scriptsFor(double version)
{
    QList<int> scripts;
    for (int step = 1; step <= CurrentVersion; ++step) {
        if (step == 2)
            continue;
        bool runs = false;
        int script = step;
        // The first steps run as a group: version 3 still gets 1, 3 and 4.
        if (step <= 4)
            runs = version <= 4;
        else if (step == 22) {
            runs = version <= 22;
            script = 20;
        } else if (step <= 26)
            runs = version <= step;
        else
            runs = version < step;
        if (runs)
            scripts.append(script);
    }
    return scripts;
}

QString SchemaUpgrade::scriptName(int step)
{
    return QStringLiteral("dbupgrade1_0_%1_X").arg(step);
}

double SchemaUpgrade::GetDbVersion()
{
    // Selecting a missing column would fail, so its existence is checked first.
    const SqlDialect& dialect = connection_.dialect();
    if (connection_
            .query(dialect.columnExistsQuery(),
                   {QStringLiteral("INNSTILLINGER"), QStringLiteral("IN_DBVERSION")})
            .isEmpty())
        return 0;
    const Rows rows =
        connection_.query(QStringLiteral("SELECT IN_DBVERSION FROM INNSTILLINGER") + dialect.limit(1));
    return rows.first(QStringLiteral("IN_DBVERSION")).toDouble();
}

void SchemaUpgrade::SetDbVersion(double version)
{
    try {
        connection_.exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_DBVERSION = ?"), {version});
    } catch (const DatabaseError&) {
        // Reported below with the rest of the collection.
    }
    CheckAndReportADOError(connection_);
}

void SchemaUpgrade::UpgradeDatabase()
{
    const double version = GetDbVersion();
    connection_.beginTransaction();
    try {
        for (const QString& statement : connection_.dialect().schemaPrerequisites())
            connection_.execBatch(statement);
        for (int script : scriptsFor(version))
            runner_.ExecuteScriptResource(scriptName(script));
        SetDbVersion(CurrentVersion);
        connection_.commit();
    } catch (const std::exception& error) {
        // Rolled back before the message appears, so no transaction stays open while it is shown.
        connection_.rollback();
        const auto* known = dynamic_cast<const Exception*>(&error);
        const QString message = known ? known->message() : QString::fromUtf8(error.what());
        prompter_.showMessage(QStringLiteral("Klarte ikke oppgradering til versjon %1 av databasen (%2)")
                                  .arg(QString::number(CurrentVersion), message),
                              TMsgDlgType::mtConfirmation);
        throw EAbort();
    }
}

void SchemaUpgrade::ApplyDefaultsScript()
{
    runner_.ExecuteScriptResource(QStringLiteral("check_db"));
    series_.EnsureOrderNumberSeries();
}

} // namespace db
