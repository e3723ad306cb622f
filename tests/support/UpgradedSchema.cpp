/*
 * Brings a database to the program's schema by one of two routes. upgradeInPlace() does the real
 * work, directly for SQLite and on a scratch database for PostgreSQL, which makeTemplate() then
 * renames to the shared template. A TestDatabase not yet made is created straight from that
 * template; one that exists is dropped and made again under its name.
 */
#include "support/UpgradedSchema.h"

#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/db/SchemaUpgrade.h"
#include "frame/db/ScriptRunner.h"
#include "frame/db/ScriptSource.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/routines/RoutineInstaller.h"
#include "frame/routines/SqlFunctions.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace {

void upgradeInPlace(db::Connection& connection)
{
    TLogger logger;
    db::ResourceScriptSource scripts;
    db::NumberSeries series(connection);
    db::ScriptRunner runner(connection, scripts, logger,
                            [&series](const QString& name) { return series.GetID(name); });
    // Nothing is scripted, so a question during the upgrade is answered no, while seen() still
    // collects every text.
    ScriptedPrompter prompter;
    db::SchemaUpgrade upgrade(connection, runner, series, prompter);
    try {
        upgrade.UpgradeDatabase();
    } catch (const EAbort&) {
        // The reason for an abort was shown to the prompter, so its texts become the message of
        // the exception that fails the test.
        throw Exception(prompter.seen().join(QLatin1Char('\n')));
    }
    connection.close();
    connection.open();
    upgrade.ApplyDefaultsScript();
    routines::RoutineInstaller(connection).install();
    routines::installSqlFunctions(connection);
}

// Upgrading takes PostgreSQL seconds, so the cluster keeps one upgraded database, made by the first test that
// needs it, and the others start as copies of it. Tests racing to make it each build their own under a name
// of their own; the first rename wins and the others drop theirs.
const QString programSchemaTemplate = QStringLiteral("lumora_program_schema");

bool templateExists(db::Connection& maintenance)
{
    return !maintenance
                .query(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {programSchemaTemplate})
                .isEmpty();
}

void makeTemplate(db::Connection& maintenance)
{
    if (templateExists(maintenance))
        return;
    const QString building = QStringLiteral("lumora_schema_%1_%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QRandomGenerator::global()->bounded(1000000));
    maintenance.execBatch(
        QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8' TEMPLATE template0 STRATEGY FILE_COPY")
            .arg(building));
    {
        // The block closes this connection before the rename: PostgreSQL refuses to rename a
        // database that has sessions.
        db::Connection connection(TestDatabase::postgresLink(building));
        upgradeInPlace(connection);
    }
    try {
        maintenance.execBatch(
            QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(building, programSchemaTemplate));
    } catch (const std::exception&) {
        // The rename fails when another process has taken the name first. Our copy is then surplus
        // and goes, and the template that is there serves; if there is none, the failure had
        // another cause and is passed on.
        maintenance.execBatch(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(building));
        if (!templateExists(maintenance))
            throw;
    }
}

} // namespace

// On PostgreSQL whatever the database held is lost, since it is replaced by a copy. The caller's
// connection object stays the same and is open again on return.
void upgradeToProgramSchema(db::Connection& connection)
{
    if (connection.engine() != db::Engine::PostgreSQL) {
        upgradeInPlace(connection);
        return;
    }
    // The connection is closed before the drop, which would otherwise cut it off, and reopened on
    // the new database of the same name.
    const QString database = connection.dataLink().database();
    connection.close();
    db::Connection& maintenance = TestDatabase::maintenance();
    makeTemplate(maintenance);
    maintenance.execBatch(QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(database));
    maintenance.execBatch(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\" STRATEGY FILE_COPY")
                              .arg(database, programSchemaTemplate));
    connection.open();
}

void upgradeToProgramSchema(TestDatabase& database)
{
    if (database.engine() == db::Engine::PostgreSQL) {
        makeTemplate(TestDatabase::maintenance());
        // False means the database was made earlier, so it takes the slower way below, through its
        // open connection.
        if (database.createAsCopyOf(programSchemaTemplate))
            return;
    }
    upgradeToProgramSchema(database.connection());
}
