// What one log call costs the caller: making the event, and handing it to a queued sink.
#include "frame/log/Logger.h"
#include "frame/log/QueuedSink.h"

#include <benchmark/benchmark.h>

namespace {

// Discards every entry, so what is timed is the logger and its queue, not any output.
class NullSink final : public ILogSink
{
public:
    void Write(const ILogEntryPtr&) override {}
    void SyncAndClose() override {}
};

void makeEvent(benchmark::State& state)
{
    // Each round makes a new entry with two values for the two placeholders, and its release is
    // timed too.
    for (auto _ : state) {
        auto entry = TLogEntry::Create(
            llInformation, nullptr,
            QStringLiteral("Order {OrderId} successfully sent to Lumora in {MilliSeconds} ms"),
            {1234567, 42});
        benchmark::DoNotOptimize(entry);
    }
}
BENCHMARK(makeEvent);

void renderCompactJson(benchmark::State& state)
{
    // Made once outside the loop, so only the rendering is timed. Template and value hold
    // characters outside ASCII.
    auto entry = TLogEntry::Create(llInformation, nullptr, QStringLiteral("Kvittering {OrderId} på {Kasse}"),
                                   {1234567, QStringLiteral("Kasse «1»")});
    for (auto _ : state)
        benchmark::DoNotOptimize(entry->FormatCompactJson());
}
BENCHMARK(renderCompactJson);

void logThroughAQueue(benchmark::State& state)
{
    TLogger logger;
    logger.AddSink(std::make_shared<TQueuedSink>(std::make_shared<NullSink>(), 100));
    logger.WithProperty(QStringLiteral("Application"), QStringLiteral("LumoraPOS"));
    for (auto _ : state)
        logger.LogInformation(QStringLiteral("Order {OrderId} saved"), {17});
    // Runs after the last timed round, so closing down the queue is not part of a call's cost.
    logger.ClearSinks();
}
BENCHMARK(logThroughAQueue);

} // namespace

BENCHMARK_MAIN();
