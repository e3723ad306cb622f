// FindItem of a scanned EAN against a shop database of 100 000 products and 200 000 aliases, beside a bare
// indexed SELECT of the same row on the same connection. SQLite unless LUMORA_TEST_DB says otherwise.
#include "../tests/sales/LookupFakes.h"
#include "frame/db/Connection.h"
#include "sales/ComponentProducts.h"
#include "sales/DiscountRules.h"
#include "sales/FindItem.h"
#include "sales/Ordre.h"
#include "sales/ShopCatalogue.h"
#include "sales/Sound.h"
#include "support/ManualClock.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QCoreApplication>

namespace {

// productNumber is called with 0 up to one below this count while filling, so a code made from a
// number in that range has its row.
constexpr int products = 100000;

// The product behind a scanned code: 13 digits, aliases two per product.
QString productNumber(int n)
{
    // Two fixed digits, then n padded with zeros to eleven: 54321 gives 7000000054321. The padding
    // keeps each code at 13 digits.
    return QStringLiteral("70%1").arg(n, 11, 10, QLatin1Char('0'));
}

// Made once and dropped before the program ends, with its folder (and its PostgreSQL database).
std::unique_ptr<TestDatabase> database;

// The first caller pays for the fill and later callers get the same database. The benchmarks call
// this before their timed loops, so the fill is not in their figures.
TestDatabase& shopDatabase()
{
    if (!database) {
        // Filled through a local pointer and stored only at the end, so an exception on the way
        // leaves the shared pointer empty.
        auto made = std::make_unique<TestDatabase>();
        db::Connection& c = made->connection();
        upgradeToProgramSchema(c);
        // One transaction around all the inserts; otherwise each of the 200 000 statements would
        // commit by itself.
        c.beginTransaction();
        for (int n = 0; n < products; ++n) {
            // Prices run from 10 to 99 and repeat every 90 products: 54321 leaves 51, so that
            // product costs 61.
            c.exec(QStringLiteral("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) "
                                  "VALUES (?, ?, ?, ?, 25)"),
                   {productNumber(n), QStringLiteral("Vare %1").arg(n), 10 + n % 90, 10 + n % 90});
            // One statement adds both aliases, A54321 and B54321 for product 54321.
            c.exec(QStringLiteral("INSERT INTO VAREALIAS (VR_VA_ID, VR_ID) VALUES (?, ?), (?, ?)"),
                   {productNumber(n), QStringLiteral("A%1").arg(n), productNumber(n),
                    QStringLiteral("B%1").arg(n)});
        }
        c.commit();
        // Gathers the planner's statistics once the rows are in, so the queries are planned for a
        // full table.
        c.execBatch(QStringLiteral("ANALYZE"));
        database = std::move(made);
    }
    return *database;
}

const QString scanned = productNumber(54321);

void FindItemOfScannedEan(benchmark::State& state)
{
    db::Connection& connection = shopDatabase().connection();
    ShopCatalogue catalogue(connection);
    SalesFakeNumberSeries numbers;
    SalesFakeFiscal fiscal;
    SalesFakeJournal journal;
    SalesFakeView view;
    ScriptedPrompter prompter;
    ManualClock clock;
    LookupSoundRecorder sound;
    LookupFakeCards cards;
    LookupFakeDialogs dialogs;
    LookupFakeScreen screen;
    LookupFakeJournal discountJournal;
    // The sale takes the discounts and components by its services, and both need the sale in turn,
    // so they are built first and attached once it exists.
    DiscountRules discounts(DiscountServices{catalogue, screen, discountJournal, prompter}, LookupSettings());
    ComponentProducts components(catalogue);
    OrdreServices services{numbers,   fiscal,  journal, catalogue, components,
                           discounts, nullptr, view,    prompter,  clock};
    Ordre ordre(services, SaleSettings());
    discounts.attach(ordre);
    FindItem find(FindItemServices{ordre, catalogue, discounts, cards, dialogs, screen, sound, prompter},
                  LookupSettings());
    // The quantity is put on the screen's keypad before Find runs, since Find is given the same
    // screen object.
    components.attach(ordre, [&](const QString& vaId, Quantity qty) {
        screen.keypad = qty;
        find.Find(vaId);
    });
    // Opens the receipt for the first lookup; the loop opens the next one after each Find.
    ordre.NewReceipt();
    for (auto _ : state) {
        find.Find(scanned);
        // The new receipt is made with the clock stopped, so the figure holds the lookup and not
        // the change of receipt.
        state.PauseTiming();
        ordre.NewReceipt();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

void BareIndexedSelect(benchmark::State& state)
{
    db::Connection& connection = shopDatabase().connection();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            connection.query(QStringLiteral("SELECT * FROM VARE WHERE VA_ID = ?"), {scanned}));
    state.SetItemsProcessed(state.iterations());
}

// The same select kept prepared, as the lookup's own statements are.
void BarePreparedSelect(benchmark::State& state)
{
    db::Connection& connection = shopDatabase().connection();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            connection.queryPrepared(QStringLiteral("SELECT * FROM VARE WHERE VA_ID = ?"), {scanned}));
    state.SetItemsProcessed(state.iterations());
}

// The lookup query alone, to tell its share of FindItem.
void LookupQuery(benchmark::State& state)
{
    ShopCatalogue catalogue(shopDatabase().connection());
    for (auto _ : state)
        benchmark::DoNotOptimize(catalogue.FindProducts(scanned, scanned, 1, QStringLiteral("#")));
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(LookupQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareIndexedSelect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BarePreparedSelect)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindItemOfScannedEan)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The database is a static object, so without this reset it would be destroyed after main,
    // when the application object is already gone.
    database.reset();
    return 0;
}
