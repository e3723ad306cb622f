/*
 * Drives TLogger with sinks kept in memory and checks what reaches them. A test makes its own
 * logger, adds sinks, logs through it and then reads the sinks back, as entries parsed from
 * compact JSON or as recorded lines. The cases cover fan-out to several sinks, property order, a
 * throwing sink, release on clearing and logging from several threads at once. The last case uses
 * the global logger, which is shared by the process, and so leaves it without sinks.
 */
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "RecordingSink.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <nlohmann/json.hpp>
#include <QList>
#include <QMutex>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QVariant>

using Json = nlohmann::ordered_json;

namespace {

// A sink that keeps the events themselves.
class EntrySink final : public ILogSink
{
public:
    void Write(const ILogEntryPtr& entry) override
    {
        // Worker threads may write here while the test thread reads, so both sides take the same
        // mutex.
        QMutexLocker lock(&mutex_);
        entries_.append(entry);
    }
    void SyncAndClose() override {}
    QList<ILogEntryPtr> entries() const
    {
        // The list is returned by value under the lock, so the caller can walk its copy while
        // other threads go on appending.
        QMutexLocker lock(&mutex_);
        return entries_;
    }
    // Parses afresh on each call. The ordered JSON type keeps the keys in the order they were
    // written, which the property test relies on. Text that isn't JSON throws and fails the test.
    Json json(int index) const { return Json::parse(entries().at(index)->FormatCompactJson().toStdString()); }

private:
    mutable QMutex mutex_;
    QList<ILogEntryPtr> entries_;
};

} // namespace

class TestLogger : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dropsEventsWithoutSinks()
    {
        // Has no assertion: the test passes if the call returns.
        TLogger logger;
        logger.LogInformation(QStringLiteral("Nobody listens"));
    }

    void givesEveryEventToEverySinkInOrder()
    {
        TLogger logger;
        auto first = std::make_shared<EntrySink>();
        auto second = std::make_shared<EntrySink>();
        logger.AddSink(first);
        logger.AddSink(second);

        // The position in the sink matches the position in the levels list below: verbose is entry
        // 0 and fatal entry 5.
        logger.Log(llVerbose, nullptr, QStringLiteral("v"));
        logger.LogDebug(QStringLiteral("d {N}"), {1});
        logger.LogInformation(QStringLiteral("i"));
        logger.LogWarning(std::runtime_error("w"), QStringLiteral("w"));
        logger.LogError(::Exception(QStringLiteral("e")), QStringLiteral("e {N}"), {2});
        logger.Log(llFatal, nullptr, QStringLiteral("f"));

        QCOMPARE(first->entries().size(), 6);
        // Compares the entry pointers, not their text, so both sinks must hold the same entry
        // objects in the same order.
        QCOMPARE(second->entries(), first->entries());
        const QStringList levels{"Verbose", "Debug", "Information", "Warning", "Error", "Fatal"};
        for (int i = 0; i < levels.size(); ++i)
            QCOMPARE(QString::fromStdString(first->json(i)["@l"].get<std::string>()), levels[i]);
        // Entry 4 is the error: its exception message is expected under @x and the value 2 under
        // the name of the hole.
        QCOMPARE(first->json(4)["@x"].get<std::string>(), std::string("e"));
        QCOMPARE(first->json(4)["N"].get<int>(), 2);
    }

    void addsPropertiesAfterTheHolesInTheOrderFirstGiven()
    {
        TLogger logger;
        auto sink = std::make_shared<EntrySink>();
        logger.AddSink(sink);
        // Logged ahead of the first property, so entry 0 must stay without them; entry 1 is the
        // one with all of them.
        logger.LogInformation(QStringLiteral("Before"));
        logger.WithProperty(QStringLiteral("Application"), QStringLiteral("LumoraPOS"))
            .WithProperty(QStringLiteral("Version"), QStringLiteral("1.0"))
            .WithProperty(QStringLiteral("Cash register no"), QVariant(3));
        // Giving a name again replaces its value but keeps its place: Version stays second among
        // the properties, now as 2.0. The lower-case name is a property of its own and comes last.
        logger.WithProperty(QStringLiteral("Version"), QStringLiteral("2.0"));
        logger.WithProperty(QStringLiteral("version"), QStringLiteral("other"));
        logger.LogInformation(QStringLiteral("Saved {OrderId}"), {17});

        QVERIFY(!sink->json(0).contains("Application"));
        std::vector<std::string> keys;
        // Held in a variable because items() refers to the JSON object; on a temporary it would
        // dangle inside the loop.
        const Json event = sink->json(1);
        for (const auto& [key, value] : event.items())
            keys.push_back(key);
        const std::vector<std::string> expected{
            "@t", "@mt", "@l", "OrderId", "Application", "Version", "Cash register no", "version"};
        QCOMPARE(keys, expected);
        QCOMPARE(sink->json(1)["Version"].get<std::string>(), std::string("2.0"));
        QCOMPARE(sink->json(1)["Cash register no"].get<int>(), 3);
        // Properties never show in the text line.
        QVERIFY(sink->entries().at(1)->FormatTemplate().endsWith(QLatin1String(" INF Saved 17")));
    }

    void failingSinkNeitherReachesTheCallerNorStopsTheNext()
    {
        TLogger logger;
        auto failing = std::make_shared<RecordingSink>();
        failing->setFailing(true);
        auto next = std::make_shared<RecordingSink>();
        logger.AddSink(failing);
        logger.AddSink(next);
        logger.LogError(QStringLiteral("One"));
        // A second event shows that a sink that failed once is still given the next one.
        logger.LogError(QStringLiteral("Two"));
        QCOMPARE(failing->lines().size(), 2);
        QCOMPARE(next->lines().size(), 2);
    }

    void clearSinksSyncsThenReleases()
    {
        TLogger logger;
        auto sink = std::make_shared<RecordingSink>();
        logger.AddSink(sink);
        logger.ClearSinks();
        QCOMPARE(sink->syncs(), 1);
        // A count of 1 means that the test's own pointer is the last one and the logger has let go
        // of the sink.
        QCOMPARE(sink.use_count(), 1);
        logger.LogInformation(QStringLiteral("After"));
        QVERIFY(sink->lines().isEmpty());
    }

    void threadsLogWhileSinksAndPropertiesAreAdded()
    {
        TLogger logger;
        auto first = std::make_shared<EntrySink>();
        logger.AddSink(first);
        constexpr int threads = 4;
        constexpr int eventsEach = 500;
        QList<QThread*> workers;
        for (int t = 0; t < threads; ++t) {
            // The loop variable is captured by value, as it changes while the worker is already
            // running.
            workers.append(QThread::create([&logger, t] {
                for (int i = 0; i < eventsEach; ++i)
                    logger.LogDebug(QStringLiteral("Worker {T} event {I}"), {t, i});
            }));
            workers.last()->start();
        }
        // The workers may be logging by now, so properties and a sink are added in the middle of
        // their events.
        auto second = std::make_shared<EntrySink>();
        for (int p = 0; p < 50; ++p)
            logger.WithProperty(QStringLiteral("P%1").arg(p), p);
        logger.AddSink(second);
        for (QThread* worker : workers) {
            // A QThread must have finished before it is deleted.
            QVERIFY(worker->wait(HangGuardMs));
            delete worker;
        }
        QCOMPARE(first->entries().size(), threads * eventsEach);
        // The late sink gets what is logged after it was added, anything from 0 to 2000 events, so
        // an upper bound is all that can be checked; the first sink must have exactly 4 * 500 =
        // 2000.
        QVERIFY(second->entries().size() <= threads * eventsEach);
        for (const ILogEntryPtr& entry : first->entries())
            QVERIFY(Json::accept(entry->FormatCompactJson().toStdString()));
    }

    void theGlobalLoggerIsThereBeforeAnyoneAsks()
    {
        // Two calls must give the same address, so that there is one logger and not a new one per
        // call.
        QCOMPARE(&Logger(), &Logger());
        Logger().LogInformation(QStringLiteral("Without sinks"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestLogger)
#include "tst_logger.moc"
