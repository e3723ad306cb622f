#include "support/UpgradedDatabase.h"

#include "frame/db/NumberSeries.h"
#include "frame/db/SchemaUpgrade.h"
#include "frame/db/ScriptRunner.h"
#include "frame/db/ScriptSource.h"
#include "frame/log/Logger.h"
#include "support/ScriptedPrompter.h"

UpgradedDatabase::UpgradedDatabase()
{
    db::Connection& connection = database_.connection();
    TLogger logger;
    db::ResourceScriptSource scripts;
    db::NumberSeries series(connection);
    db::ScriptRunner runner(connection, scripts, logger,
                            [&series](const QString& name) { return series.GetID(name); });
    ScriptedPrompter prompter;
    db::SchemaUpgrade upgrade(connection, runner, series, prompter);
    upgrade.UpgradeDatabase();
    upgrade.ApplyDefaultsScript();
}
