/*
 * Checks TQueuedSink, which takes events from the calling thread and passes them to an inner sink
 * on a thread of its own. Numbered events go in and the inner RecordingSink shows which came out,
 * in what order and on which thread. Its gate holds a write back, so the tests can look at a full
 * queue or an unfinished write; its failing mode stands for a broken sink. SyncAndClose or the
 * destructor comes before the final counts, because until then events may still be queued.
 */
#include "frame/log/QueuedSink.h"
#include "RecordingSink.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QList>
#include <QStringList>
#include <QTest>
#include <QThread>

namespace {

ILogEntryPtr makeQueuedEvent(int number)
{
    // The number fills the hole, so makeQueuedEvent(7) reads "Event 7", the form that numbered()
    // builds.
    return TLogEntry::Create(llInformation, nullptr, QStringLiteral("Event {N}"), {number});
}

QStringList numbered(int count)
{
    QStringList expected;
    for (int i = 0; i < count; ++i)
        expected.append(QStringLiteral("Event %1").arg(i));
    return expected;
}

// The lines without their time stamp and level.
QStringList messages(const QStringList& lines)
{
    // The first two fields, split at spaces, are the time stamp and the level. Taking everything
    // from field 2 on keeps the space inside "Event 7".
    QStringList texts;
    for (const QString& line : lines)
        texts.append(line.section(QLatin1Char(' '), 2));
    return texts;
}

} // namespace

class TestQueuedSink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesInOrderOnOneThreadOfItsOwn()
    {
        auto inner = std::make_shared<RecordingSink>();
        // With 250 events and room for 100, the queue can fill up along the way, and still nothing
        // may be lost or change places.
        TQueuedSink queued(inner, 100);
        for (int i = 0; i < 250; ++i)
            queued.Write(makeQueuedEvent(i));
        queued.SyncAndClose();

        const QStringList lines = inner->lines();
        QCOMPARE(lines.size(), 250);
        QCOMPARE(messages(lines), numbered(250));
        const QList<QThread*> threads = inner->threads();
        QVERIFY(threads.first() != QThread::currentThread());
        QVERIFY(
            std::all_of(threads.cbegin(), threads.cend(), [&](QThread* t) { return t == threads.first(); }));
    }

    void producerWaitsWhileTheQueueIsFull()
    {
        auto inner = std::make_shared<RecordingSink>();
        inner->setGated(true);
        TQueuedSink queued(inner, 3);
        // Counts the writes that have returned, so a producer that is waiting for room shows as a
        // number that stands still.
        std::atomic<int> handedOver = 0;
        QScopedPointer<QThread> producer(QThread::create([&] {
            for (int i = 0; i < 10; ++i) {
                queued.Write(makeQueuedEvent(i));
                ++handedOver;
            }
        }));
        producer->start();

        // Three wait in the queue and one is held in the gate; the fifth waits for room.
        QTRY_COMPARE_WITH_TIMEOUT(handedOver.load(), 4, HangGuardMs);
        // Reaching 4 isn't enough: the count must also stay there for a while, or the producer was
        // merely passing through.
        QTest::qWait(100);
        QCOMPARE(handedOver.load(), 4);

        inner->release(10);
        QVERIFY(producer->wait(HangGuardMs));
        queued.SyncAndClose();
        QCOMPARE(messages(inner->lines()), numbered(10));
    }

    void writerGoesOnAfterItsSinkFails()
    {
        auto inner = std::make_shared<RecordingSink>();
        inner->setFailing(true);
        // There is room for 2 but 5 events come, so a writer that stopped at the first failure
        // would leave the producer waiting.
        TQueuedSink queued(inner, 2);
        for (int i = 0; i < 5; ++i)
            queued.Write(makeQueuedEvent(i));
        queued.SyncAndClose();
        QCOMPARE(inner->lines().size(), 5);
    }

    void syncAndCloseWaitsForTheEventBeingWritten()
    {
        auto inner = std::make_shared<RecordingSink>();
        inner->setGated(true);
        TQueuedSink queued(inner, 5);
        queued.Write(makeQueuedEvent(1));
        std::atomic<bool> synced = false;
        QScopedPointer<QThread> syncer(QThread::create([&] {
            queued.SyncAndClose();
            synced = true;
        }));
        syncer->start();
        QTest::qWait(100);
        // The one event is still held at the gate, so closing must not have returned yet.
        QVERIFY(!synced);
        inner->release();
        QVERIFY(syncer->wait(HangGuardMs));
        QCOMPARE(inner->lines().size(), 1);
    }

    void destructionDrainsTheQueueAndStopsTheWriter()
    {
        auto inner = std::make_shared<RecordingSink>();
        auto queued = std::make_shared<TQueuedSink>(inner, 100);
        for (int i = 0; i < 300; ++i)
            queued->Write(makeQueuedEvent(i));
        // There is no SyncAndClose first: the destructor alone has to see all 300 events through,
        // three times what the queue holds.
        queued.reset();
        QCOMPARE(inner->lines().size(), 300);
        // The writer and the queued sink must both have let go of the inner sink.
        QCOMPARE(inner.use_count(), 1);
    }

    void destructionOfAnIdleSinkReturns()
    {
        auto inner = std::make_shared<RecordingSink>();
        {
            // Destroyed at the closing brace without having had an event; a writer left waiting
            // for one would hang the test here.
            TQueuedSink idle(inner, 100);
        }
        QVERIFY(inner->lines().isEmpty());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestQueuedSink)
#include "tst_queued_sink.moc"
