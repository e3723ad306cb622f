// The electronic journal ("Sladrerull") of an open period of 5 000 and 50 000 receipts of 3 lines and one
// payment each: the whole report to its pages, beside one plain read of the lines and payments it shows.
// SQLite unless LUMORA_TEST_DB says otherwise.
#include "frame/db/Connection.h"
#include "reports/SladrerullQR.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <QGuiApplication>

namespace {

// Keyed by receipt count, so both benchmarks of one size read the same filled database and it is
// built once.
std::map<int, std::unique_ptr<TestDatabase>> journalShops;

// Expects an upgraded schema without these rows yet: products, receipts, lines and payments get
// fixed keys, so a second call on the same database would collide.
void fillJournalShop(db::Connection& c, int receipts)
{
    // Leaves the row inserted next as the single settings row.
    c.exec("DELETE FROM INNSTILLINGER");
    c.exec("INSERT INTO INNSTILLINGER (IN_NAVN, IN_ADR1, IN_AVDNR, IN_KASSENR, IN_VU_ID) "
           "VALUES ('Butikken', 'Storgata 1', '12', '3', 'NOK')");
    c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('K1', 'Kari')");
    c.beginTransaction();
    // Products V0 to V199, the range the lines' "% 200" below picks from.
    c.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199) "
           "INSERT INTO VARE (VA_ID, VA_NAVN) SELECT 'V' || i, 'Vare ' || i FROM n");
    c.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "INSERT INTO ORDRE (OR_ID, OR_STATUS, OR_AN_ID) SELECT i, 0, 'K1' FROM n")
               .arg(receipts));
    c.exec("UPDATE ORDRE SET OR_TIDSPUNKT = ?", {QDateTime(QDate(2026, 3, 4), QTime(12, 0))});
    c.exec("WITH RECURSIVE k(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM k WHERE j < 3) "
           "INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, OL_RABATT) "
           "SELECT OR_ID * 10 + j, OR_ID, 'V' || ((OR_ID + j) % 200), 1, 10 + j, 0 FROM ORDRE, k");
    // 36 is the sum of the three line prices, 11 + 12 + 13, so each receipt is paid in full.
    // Change the prices and this amount must follow.
    c.exec("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID, BT_VU_KURS) "
           "SELECT OR_ID * 10 + 1, OR_ID, 1, 36, 'NOK', 1 FROM ORDRE");
    c.commit();
}

TestDatabase& journalShop(int receipts)
{
    // A reference into the map: a new size gets an empty pointer here, and filling it through the
    // reference stores the shop for the next caller.
    std::unique_ptr<TestDatabase>& made = journalShops[receipts];
    if (!made) {
        made = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*made);
        fillJournalShop(made->connection(), receipts);
    }
    return *made;
}

void JournalOfThePeriod(benchmark::State& state)
{
    const int receipts = int(state.range(0));
    // The shop is made before the timed loop, so filling it is not in the figure.
    db::Connection& c = journalShop(receipts).connection();
    int pages = 0;
    for (auto _ : state) {
        const ReportDocument document =
            TfrmSladrerullQR(c).Build({QStringLiteral(" AND OR_OP_ID IS NULL"), {}});
        pages = document.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["receipts"] = receipts;
    state.counters["pages"] = pages;
}

void JournalRowsReadBare(benchmark::State& state)
{
    const int receipts = int(state.range(0));
    db::Connection& c = journalShop(receipts).connection();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            c.query("SELECT OR_ID, OR_TIDSPUNKT, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, OL_RABATT "
                    "FROM ORDRE JOIN ORDRELINJE ON (OL_OR_ID=OR_ID) WHERE OR_OP_ID IS NULL")
                .size());
        benchmark::DoNotOptimize(c.query("SELECT BT_OR_ID, BT_BELOP FROM BETALING JOIN ORDRE ON "
                                         "(BT_OR_ID=OR_ID) WHERE OR_OP_ID IS NULL")
                                     .size());
    }
    state.counters["receipts"] = receipts;
}

} // namespace

// A single iteration per size: the time shown is that of one run, not an average.
BENCHMARK(JournalOfThePeriod)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(JournalRowsReadBare)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    // The pages are measured for their fonts, which need a screen; none is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The shops go while the application object still exists; left to static destruction they
    // would outlive it.
    journalShops.clear();
    return 0;
}
