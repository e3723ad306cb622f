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

void upgradeToProgramSchema(db::Connection& connection)
{
    TLogger logger;
    db::ResourceScriptSource scripts;
    db::NumberSeries series(connection);
    db::ScriptRunner runner(connection, scripts, logger,
                            [&series](const QString& name) { return series.GetID(name); });
    ScriptedPrompter prompter;
    db::SchemaUpgrade upgrade(connection, runner, series, prompter);
    try {
        upgrade.UpgradeDatabase();
    } catch (const EAbort&) {
        throw Exception(prompter.seen().join(QLatin1Char('\n')));
    }
    connection.close();
    connection.open();
    upgrade.ApplyDefaultsScript();
    routines::RoutineInstaller(connection).install();
    routines::installSqlFunctions(connection);
}
