#include "frame/db/MemTable.h"
#include "sales/SalesFakes.h"

#include <benchmark/benchmark.h>

namespace {

// One line added through the receipt's rules to a receipt of 200 lines: its checks, the totals with the
// VAT summary and the level discount with its hint.
void addLineTo200LineReceipt(benchmark::State& state)
{
    SalesFixture f;
    f.catalogue.add("A", 100);
    f.catalogue.add("B", 100);
    auto ordre = f.makeOrdre(
        SalesFixture::shopSettings(),
        DiscountLevels({{Money::fromUnits(1000), Money::fromUnits(1999), Percent::fromWhole(5)},
                        {Money::fromUnits(2000), Money::fromUnits(99999), Percent::fromWhole(10)}}));
    ordre->NewReceipt();
    for (int i = 0; i < 200; ++i)
        SalesFixture::addLine(*ordre, i % 2 ? "A" : "B", 1000, 1990, i % 3 ? 25 : 15);
    for (auto _ : state) {
        SalesFixture::addLine(*ordre, "A", 1000, 1990);
        state.PauseTiming();
        ordre->memOrdrelinje.last();
        ordre->memOrdrelinje.deleteRecord();
        state.ResumeTiming();
    }
}
BENCHMARK(addLineTo200LineReceipt)->Unit(benchmark::kMicrosecond);

// The same line appended to a bare table, without any rule.
void bareMemTableAppend(benchmark::State& state)
{
    ReceiptTables tables;
    db::MemTable& lines = tables.memOrdrelinje;
    for (auto _ : state) {
        lines.append();
        lines.setValue("Ol_Va_Id", QStringLiteral("A"));
        lines.setValue("Ol_Antall", QVariant::fromValue(Quantity::fromUnits(1)));
        lines.setValue("Ol_Salgspris", QVariant::fromValue(Money::fromDecimal(1990, 2)));
        lines.post();
        if (lines.recordCount() > 200) {
            state.PauseTiming();
            lines.emptyTable();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(bareMemTableAppend)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
