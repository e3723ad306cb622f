#include "frame/db/MemTable.h"
#include "sales/SalesFakes.h"

#include <benchmark/benchmark.h>

namespace {

// One line added through the receipt's rules to a receipt of 10, 100 and 1 000 lines: its checks, the totals
// with the VAT summary and the level discount with its hint.
void addLineToReceipt(benchmark::State& state)
{
    SalesFixture f;
    f.catalogue.add("A", 100);
    f.catalogue.add("B", 100);
    auto ordre = f.makeOrdre(
        SalesFixture::shopSettings(),
        DiscountLevels({{Money::fromUnits(1000), Money::fromUnits(1999), Percent::fromWhole(5)},
                        {Money::fromUnits(2000), Money::fromUnits(99999), Percent::fromWhole(10)}}));
    ordre->NewReceipt();
    for (int i = 0; i < state.range(0); ++i)
        SalesFixture::addLine(*ordre, i % 2 ? "A" : "B", 1000, 1990, i % 3 ? 25 : 15);
    for (auto _ : state) {
        SalesFixture::addLine(*ordre, "A", 1000, 1990);
        state.PauseTiming();
        ordre->memOrdrelinje.last();
        ordre->memOrdrelinje.deleteRecord();
        // The stand-ins keep what they were told; a till's journal writes it away.
        f.journal.events.clear();
        f.numbers.taken.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(addLineToReceipt)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same line appended to a bare table of as many lines, without any rule.
void bareMemTableAppend(benchmark::State& state)
{
    ReceiptTables tables;
    db::MemTable& lines = tables.memOrdrelinje;
    lines.open();
    const auto appendLine = [&] {
        lines.append();
        lines.setValue("Ol_Va_Id", QStringLiteral("A"));
        lines.setValue("Ol_Antall", QVariant::fromValue(Quantity::fromUnits(1)));
        lines.setValue("Ol_Salgspris", QVariant::fromValue(Money::fromDecimal(1990, 2)));
        lines.post();
    };
    for (int i = 0; i < state.range(0); ++i)
        appendLine();
    for (auto _ : state) {
        appendLine();
        state.PauseTiming();
        lines.last();
        lines.deleteRecord();
        state.ResumeTiming();
    }
}
BENCHMARK(bareMemTableAppend)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
