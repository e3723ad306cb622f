/*
 * Times the operations of Money one by one: adding, multiplying by a quantity, rounding to a step,
 * parsing and formatting. Each benchmark prepares its operands before the loop and hands the
 * result to DoNotOptimize, so the compiler cannot drop the work.
 */
#include "frame/Money.h"

#include <benchmark/benchmark.h>

#include <QLocale>

namespace {

const QLocale norwegian(QLocale::NorwegianBokmal, QLocale::Norway);

void addition(benchmark::State& state)
{
    Money total;
    const Money price = Money::fromDecimal(1990, 2);
    for (auto _ : state) {
        // The price is added and taken away again, so the total grows by just one micro a round
        // and stays small however many rounds run.
        total += price;
        total -= price;
        total += Money::fromMicros(1);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(addition);

void multiplyByQuantity(benchmark::State& state)
{
    const Money price = Money::fromDecimal(1990, 2);
    const Quantity weight = Quantity::fromThousandths(1234);
    // 19.90 times 1.234 is 24.5566, so the rounding to two decimals has digits to remove.
    for (auto _ : state)
        benchmark::DoNotOptimize(price.multipliedBy(weight).roundedTo(2));
}
BENCHMARK(multiplyByQuantity);

void roundToFiveOre(benchmark::State& state)
{
    // 16.025 lies exactly halfway between the steps 16.00 and 16.05, the tie case of the rounding.
    const Money amount = Money::fromDecimal(16025, 3);
    const Money step = Money::fromDecimal(5, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(amount.roundedToStep(step));
}
BENCHMARK(roundToFiveOre);

void parse(benchmark::State& state)
{
    const QString text = QStringLiteral("-1 234,50");
    for (auto _ : state)
        benchmark::DoNotOptimize(Money::parse(text, norwegian));
}
BENCHMARK(parse);

void format(benchmark::State& state)
{
    const Money amount = Money::fromDecimal(-123450, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(amount.toString(norwegian, 2, Money::Grouping::Thousands));
}
BENCHMARK(format);

void formatPlain(benchmark::State& state)
{
    const Money amount = Money::fromDecimal(-123450, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(amount.toPlainString());
}
BENCHMARK(formatPlain);

} // namespace

BENCHMARK_MAIN();
