// SaveOrder of a 15-line receipt with two payments on a durable SQLite database, beside a bare transaction
// that inserts the same rows.
#include "sales/SaveFixture.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>

namespace {

// Members are made in the order declared, so the database exists before the number series takes
// its connection. The constructor's body, with the schema upgrade, runs after all of them.
struct SaveBench
{
    SaveBench()
    {
        upgradeToProgramSchema(database.connection());
        // Makes SQLite sync to disk at commit. The setting belongs to the connection, which both
        // benchmarks share, so both pay for it.
        database.connection().exec("PRAGMA synchronous=FULL");
        // Written to the path that the same settings later give the OrderSaver.
        SigningKey::GenerateKeyFile(saveSettings(database.folder()).signingKeyFile);
    }
    TestDatabase database;
    SaveNumberSeries numbers{database.connection()};
    ScriptedPrompter prompter;
    // Shared by both benchmarks and never set back, since the library may call a benchmark
    // function several times on the same database.
    qint64 next = 1;
};

SaveBench& bench()
{
    // Built at the first call, when main has already chosen the engine.
    static SaveBench instance;
    return instance;
}

void BM_SaveOrder(benchmark::State& state)
{
    SaveBench& b = bench();
    OrderSaver saver(b.database.connection(), b.numbers, b.prompter, saveSettings(b.database.folder()));
    ReceiptTables t;
    for (auto _ : state) {
        // Filling the receipt, with a new number each round, is kept out of the time.
        state.PauseTiming();
        fillReceipt(t, b.next++, QDateTime::currentDateTime(), Money::fromUnits(150), Money::fromUnits(120),
                    15, 2);
        state.ResumeTiming();
        if (!saver.SaveOrder(t, "7", false))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveOrder)->Unit(benchmark::kMillisecond);

void BM_BareTransaction(benchmark::State& state)
{
    SaveBench& b = bench();
    db::Connection& c = b.database.connection();
    for (auto _ : state) {
        // The offset keeps these receipts clear of the saved ones while the counter stays below a
        // million: counter 5 gives 1000005.
        const qint64 orId = 1000000 + b.next++;
        // All 33 inserts, 1 receipt, 15 lines with 15 texts and 2 payments, share one commit.
        c.beginTransaction();
        c.exec("INSERT INTO ORDRE (OR_ID, OR_KU_ID, OR_TIDSPUNKT, OR_STATUS) VALUES (?, 1, ?, 0)",
               {orId, QDateTime::currentDateTime()});
        for (int i = 0; i < 15; ++i) {
            c.exec("INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS) VALUES (?, "
                   "?, ?, 1, 10)",
                   {orId * 100 + i, orId, QStringLiteral("V%1").arg(i)});
            c.exec("INSERT INTO ORDRELINJETEKST (OLT_OL_ID, OLT_NAVN) VALUES (?, ?)",
                   {orId * 100 + i, "Vare"});
        }
        for (int i = 0; i < 2; ++i)
            c.exec("INSERT INTO BETALING (BT_ID, BT_BF_ID, BT_OR_ID, BT_BELOP, BT_VU_ID) VALUES (?, 1, ?, 5, "
                   "'NOK')",
                   {orId * 100 + i, orId});
        c.commit();
    }
}
BENCHMARK(BM_BareTransaction)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("LUMORA_TEST_DB", "sqlite");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
