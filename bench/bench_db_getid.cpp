// Numbers per second from GetID beside a bare single-row UPDATE ... RETURNING on the same connection,
// and the time of a fresh schema upgrade, on the engine of LUMORA_TEST_DB (sqlite or postgres).
#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/db/SchemaUpgrade.h"
#include "frame/db/ScriptRunner.h"
#include "frame/db/ScriptSource.h"
#include "frame/log/Logger.h"
#include "frame/Prompter.h"
#include "support/TestDatabase.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>

namespace {

// Answers without waiting for anyone, so an upgrade can run unattended: messages go to the warning
// output and count as shown, and questions are answered with no.
class SilentPrompter final : public Prompter
{
public:
    bool showMessage(const QString& text, TMsgDlgType) override
    {
        // The text is passed as an argument and not as the format, so a percent sign in it is
        // printed as it stands.
        qWarning("%s", qUtf8Printable(text));
        return true;
    }
    bool confirm(const QString&, const QString&, TModalResult, TMsgDlgType, bool*) override { return false; }
};

// Brings an empty database just far enough to hand out numbers: the engine's prerequisites, then
// the first upgrade script, then the series itself. Both number benchmarks use it, so they start
// from the same state.
void prepareNumberSeries(db::Connection& connection)
{
    for (const QString& statement : connection.dialect().schemaPrerequisites())
        connection.execBatch(statement);
    const db::ResourceScriptSource shipped;
    TLogger logger;
    // The runner's number callback answers 0 for any series name here, while FreshUpgrade connects
    // it to GetID.
    db::ScriptRunner runner(connection, shipped, logger, [](const QString&) { return 0; });
    runner.ExecuteScriptResource(QStringLiteral("dbupgrade1_0_1_X"));
    db::NumberSeries(connection).SetNumberSeries(QStringLiteral("OL_ID"), 1);
}

// Works on a database of its own, prepared before the loop, so only the calls to GetID are timed.
void GetID(benchmark::State& state)
{
    TestDatabase database;
    prepareNumberSeries(database.connection());
    db::NumberSeries series(database.connection());
    for (auto _ : state)
        benchmark::DoNotOptimize(series.GetID(QStringLiteral("OL_ID")));
    state.SetItemsProcessed(state.iterations());
}

void BareUpdateReturning(benchmark::State& state)
{
    TestDatabase database;
    prepareNumberSeries(database.connection());
    // Adds one and reads the new value in a single statement: a stored 1 comes back as 2.
    const QString sql = QStringLiteral("UPDATE LEDIGID SET LI_NESTELEDIGEID = LI_NESTELEDIGEID + 1 "
                                       "WHERE LI_ATTRIBUTT = ? RETURNING LI_NESTELEDIGEID");
    for (auto _ : state)
        benchmark::DoNotOptimize(database.connection().query(sql, {QStringLiteral("OL_ID")}));
    state.SetItemsProcessed(state.iterations());
}

// The shipped scripts where all of them exist; otherwise the shipped first step and trivial others.
std::unique_ptr<db::ScriptSource> upgradeScripts(db::Engine engine, bool* shipped)
{
    auto resources = std::make_unique<db::ResourceScriptSource>();
    // Stays true only while each step has a script for this engine; after the first gap the
    // remaining steps are not looked up.
    bool complete = true;
    for (int step : db::SchemaUpgrade::scriptsFor(0))
        complete = complete && resources->script(db::SchemaUpgrade::scriptName(step), engine).has_value();
    *shipped = complete;
    if (complete)
        return resources;
    auto small = std::make_unique<db::MemoryScriptSource>();
    small->add(db::SchemaUpgrade::scriptName(1),
               *resources->script(db::SchemaUpgrade::scriptName(1), engine));
    // Each remaining step adds a column named after itself, so the steps do not collide: step 7
    // would add IN_STEP_7. arg fills both places in the text with the same number.
    for (int step : db::SchemaUpgrade::scriptsFor(0))
        if (step != 1)
            small->add(db::SchemaUpgrade::scriptName(step),
                       QStringLiteral("--@if-missing column INNSTILLINGER IN_STEP_%1\n"
                                      "ALTER TABLE INNSTILLINGER ADD IN_STEP_%1 int NULL\nGO\n")
                           .arg(step)
                           .toUtf8());
    return small;
}

// Each round upgrades a new database, because one already upgraded would not show the cost of a
// fresh start. Only UpgradeDatabase runs with the clock on; making the database, choosing the
// scripts and dropping it are left out.
void FreshUpgrade(benchmark::State& state)
{
    bool shipped = false;
    SilentPrompter prompter;
    TLogger logger;
    for (auto _ : state) {
        state.PauseTiming();
        auto database = std::make_unique<TestDatabase>();
        const auto scripts = upgradeScripts(database->engine(), &shipped);
        db::NumberSeries series(database->connection());
        db::ScriptRunner runner(database->connection(), *scripts, logger,
                                [&series](const QString& name) { return series.GetID(name); });
        db::SchemaUpgrade upgrade(database->connection(), runner, series, prompter);
        state.ResumeTiming();
        upgrade.UpgradeDatabase();
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
    // Tells which set of scripts was timed, since times from the two sets cannot be compared.
    state.SetLabel(shipped ? "shipped scripts" : "first step and trivial steps");
}

} // namespace

BENCHMARK(GetID)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareUpdateReturning)->Unit(benchmark::kMicrosecond);
// The count is fixed because the untimed work of each round is invisible to the library, which
// would otherwise repeat until enough timed work had gathered.
BENCHMARK(FreshUpgrade)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // Outlives the databases, which are local to the benchmark functions, so nothing is left to
    // drop at the end of main.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
