// A word-wise product search of two words over 100 000 products, beside one bare LIKE over the names on the
// same connection. SQLite unless LUMORA_TEST_DB says otherwise.
#include "frame/db/Connection.h"
#include "sales/ProductSearch.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QCoreApplication>

namespace {

constexpr int products = 100000;

// Made once and dropped before the program ends, with its folder (and its PostgreSQL database).
std::unique_ptr<TestDatabase> database;

// Filled on the first call and shared afterwards, so both benchmarks search the same rows. It is
// stored only when complete.
TestDatabase& shopDatabase()
{
    if (!database) {
        auto made = std::make_unique<TestDatabase>();
        db::Connection& c = made->connection();
        upgradeToProgramSchema(c);
        // Eight kinds and seven tastes share no factor, so all 56 pairs occur, in a cycle of 56
        // products. Saft meets blåbær at n = 2, 58, 114 and so on, 1 786 times in all.
        static const char* const kinds[] = {"Kaffe", "Te", "Saft", "Brus", "Melk", "Juice", "Vann", "Kakao"};
        static const char* const tastes[] = {"mørk",     "lys",    "blåbær",   "eple",
                                             "appelsin", "sitron", "bringebær"};
        c.beginTransaction();
        for (int n = 0; n < products; ++n) {
            // The name is kind, taste and number, so n = 2 becomes "Saft blåbær 2".
            c.exec(
                QStringLiteral("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES (?, ?, ?, 25)"),
                {QStringLiteral("70%1").arg(n, 11, 10, QLatin1Char('0')),
                 QStringLiteral("%1 %2 %3")
                     .arg(QString::fromUtf8(kinds[n % 8]), QString::fromUtf8(tastes[n % 7]))
                     .arg(n),
                 10 + n % 90});
            // Every second product gets one alias, 50 000 in all.
            if (n % 2 == 0)
                c.exec(
                    QStringLiteral("INSERT INTO VAREALIAS (VR_VA_ID, VR_ID) VALUES (?, ?)"),
                    {QStringLiteral("70%1").arg(n, 11, 10, QLatin1Char('0')), QStringLiteral("A%1").arg(n)});
        }
        c.commit();
        c.execBatch(QStringLiteral("ANALYZE"));
        database = std::move(made);
    }
    return *database;
}

void WordWiseSearchOfTwoWords(benchmark::State& state)
{
    db::Connection& connection = shopDatabase().connection();
    ProductSearchRequest request;
    // The words are in the opposite order to the names and in lower case, so the phrase as typed
    // stands in no name.
    request.typed = QStringLiteral("blåbær saft");
    for (auto _ : state)
        benchmark::DoNotOptimize(ProductSearch::Run(connection, request, nullptr));
    state.SetItemsProcessed(state.iterations());
}

void BareLike(benchmark::State& state)
{
    db::Connection& connection = shopDatabase().connection();
    // The leading percent sign keeps an ordinary index on the name from narrowing the search. 14
    // 286 names hold the word, and the limit keeps the 500 lowest codes, n = 2 up to 3495.
    for (auto _ : state)
        benchmark::DoNotOptimize(connection.query(
            QStringLiteral("SELECT * FROM VARE WHERE VA_NAVN LIKE ? ORDER BY VA_ID LIMIT 500"),
            {QStringLiteral("%blåbær%")}));
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(WordWiseSearchOfTwoWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BareLike)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Drops the static database while the application object still exists.
    database.reset();
    return 0;
}
