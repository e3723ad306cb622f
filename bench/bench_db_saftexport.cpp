// The SAF-T export of a day of 5 000 and of 50 000 receipts of 15 lines and 2 payments each: receipts per
// second and the peak resident memory while the export runs, beside one plain query reading the same
// receipt, line and payment rows, by processor time and by the wall clock. SQLite unless LUMORA_TEST_DB
// says otherwise.
#include "fiscal/SaftExport.h"
#include "frame/db/Connection.h"
#include "support/ManualClock.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {

// Each size's day, made once and dropped before the program ends, with its folder (and its PostgreSQL
// database).
std::map<int, std::unique_ptr<TestDatabase>> days;

TestDatabase& exportDatabase(int receipts)
{
    std::unique_ptr<TestDatabase>& database = days[receipts];
    if (!database) {
        auto made = std::make_unique<TestDatabase>();
        db::Connection& c = made->connection();
        upgradeToProgramSchema(c);
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('7', 'Kari')");
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN) VALUES ('V1', 'Kaffe')");
        const QDateTime day(QDate(2025, 3, 5), QTime(8, 0));
        c.beginTransaction();
        for (int r = 1; r <= receipts; ++r) {
            const QDateTime time = day.addMSecs(qint64(r) * 500);
            c.exec("INSERT INTO ORDRE (OR_ID, OR_AN_ID, OR_TIDSPUNKT, OR_DIGITAL_SIGNATUR) VALUES (?, '7', "
                   "?, 'x')",
                   {r, time});
            for (int l = 0; l < 15; ++l)
                c.exec(
                    "INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, OL_RABATT, "
                    "OL_MVASATS) VALUES (?, ?, 'V1', 1, '10.00', 0, 25)",
                    {qint64(r) * 100 + l, r});
            for (int p = 0; p < 2; ++p)
                c.exec(
                    "INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_KURS, BT_VU_ID) VALUES "
                    "(?, ?, ?, '75.00', 1, 'NOK')",
                    {qint64(r) * 10 + p, r, p + 1});
            c.exec(
                "INSERT INTO ORDRE_SIGNATURKJEDE (OSK_OR_ID, OSK_KASSE_ID, OSK_POSISJON, OSK_DATO, OSK_TID, "
                "OSK_TOTAL_INKL_MVA, OSK_TOTAL_EKS_MVA) VALUES (?, '1_1', ?, '2025-03-05', '08:00:00', "
                "'150.00', '120.00')",
                {r, r});
            c.exec("INSERT INTO LOGG (LO_ID, LO_AN_ID, LO_LT_ID, LO_TIDSPUNKT, LO_OR_ID) VALUES (?, '7', 6, "
                   "?, ?)",
                   {r, time, r});
        }
        c.commit();
        // A shop's server has its statistics by the time a day is exported (the autovacuum gathers them as
        // the day's rows come in); the day made here in one go has none until analysed.
        if (c.engine() == db::Engine::PostgreSQL)
            c.exec("ANALYZE");
        database = std::move(made);
    }
    return *database;
}

// The process's peak resident memory since the last reset (Linux), in kB.
double peakResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble();
    return 0;
}

// The peak counts from here on: what the database's fill held is left out.
void resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The rate by the clock on the wall beside the rate by this process's processor time: on PostgreSQL the
// server's share of the work shows only in the first.
void setWallRate(benchmark::State& state, int receipts, qint64 wallNanoseconds)
{
    state.counters["wall receipts/s"] =
        double(receipts) * double(state.iterations()) / (double(wallNanoseconds) / 1e9);
}

void ExportOfTheDay(benchmark::State& state)
{
    const int receipts = int(state.range(0));
    TestDatabase& database = exportDatabase(receipts);
    ManualClock clock(QDateTime(QDate(2025, 3, 5), QTime(23, 0)));
    resetPeakResident();
    qint64 wallNanoseconds = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        SaftExport saftExport(database.connection(), clock, database.folder());
        saftExport.WaitForNextSecond = [&clock] { clock.advanceSecs(1); };
        const QString file = saftExport.CreateSaftFile(SaftPeriod(SaftPeriod::Today, clock.now()));
        wallNanoseconds += wall.nsecsElapsed();
        // Removing the file of hundreds of megabytes is the bench's own work, not the export's.
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
    }
    state.counters["receipts/s"] =
        benchmark::Counter(double(receipts) * double(state.iterations()), benchmark::Counter::kIsRate);
    setWallRate(state, receipts, wallNanoseconds);
    state.counters["peak RSS kB"] = peakResidentKilobytes();
}

void PlainQueryOfTheSameRows(benchmark::State& state)
{
    const int receipts = int(state.range(0));
    db::Connection& c = exportDatabase(receipts).connection();
    QElapsedTimer wall;
    wall.start();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            c.query("SELECT COUNT(*) FROM ORDRE o JOIN ORDRELINJE l ON l.OL_OR_ID = o.OR_ID"));
        benchmark::DoNotOptimize(
            c.query("SELECT o.OR_ID, l.OL_ID, l.OL_ANTALL, l.OL_SALGSPRIS FROM ORDRE o JOIN "
                    "ORDRELINJE l ON l.OL_OR_ID = o.OR_ID")
                .size());
        benchmark::DoNotOptimize(c.query("SELECT BT_ID, BT_BELOP FROM BETALING").size());
    }
    state.counters["receipts/s"] =
        benchmark::Counter(double(receipts) * double(state.iterations()), benchmark::Counter::kIsRate);
    setWallRate(state, receipts, wall.nsecsElapsed());
}

} // namespace

BENCHMARK(ExportOfTheDay)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PlainQueryOfTheSameRows)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    days.clear();
    return 0;
}
