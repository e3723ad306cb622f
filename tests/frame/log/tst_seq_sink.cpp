/*
 * Sends log events through a queued Seq sink to a test log server and checks what arrives:
 * address, headers, body, order, and which events survive a fault. The delivery tests start their
 * own server, write through a TQueuedSink wrapped around a TSeqSink, and compare the server's
 * records with what was written. Writing and delivery are separate steps, so a test first waits
 * for records or closes the sink. The number given to an event travels as OrderId and identifies
 * it in the received body.
 */
#include "frame/log/QueuedSink.h"
#include "frame/log/SeqSink.h"
#include "peers/logserver/LogServerPeer.h"
#include "support/main/TestMain.h"

#include <nlohmann/json.hpp>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The å and the « » in the template lie outside ASCII, which gives the body check in
// postsEachEventOnceWithTheKeyInAHeader something to catch.
ILogEntryPtr makeSeqEvent(int number)
{
    return TLogEntry::Create(llInformation, nullptr, QStringLiteral("Kvittering {OrderId} på «kasse»"),
                             {number});
}

std::shared_ptr<TQueuedSink> queuedSeqSink(const QString& url, const QString& apiKey = {},
                                           int queueSize = 100, SeqTimeouts timeouts = {})
{
    return std::make_shared<TQueuedSink>(std::make_shared<TSeqSink>(url, apiKey, timeouts), queueSize);
}

int orderIdOf(const QJsonObject& record)
{
    // The body is JSON text inside the record, hence the second parse. A body that is not JSON, or
    // has no numeric OrderId, throws here.
    return nlohmann::json::parse(record[QLatin1String("body")].toString().toStdString())["OrderId"]
        .get<int>();
}

} // namespace

class TestSeqSink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildsTheAddressOnce_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("address");
        QTest::newRow("without slash") << "http://seq.local:5341"
                                       << "http://seq.local:5341/api/events/raw?clef";
        // The base already ends in a slash, and the address must not get a second one before
        // "api".
        QTest::newRow("with slash") << "http://seq.local:5341/"
                                    << "http://seq.local:5341/api/events/raw?clef";
        QTest::newRow("below a path") << "https://logs.example/seq/"
                                      << "https://logs.example/seq/api/events/raw?clef";
    }
    void buildsTheAddressOnce()
    {
        QFETCH(QString, base);
        QFETCH(QString, address);
        // Nothing is sent. A key is given, yet the expected address holds none, so a key put in
        // the URL would fail here.
        QCOMPARE(TSeqSink(base, QStringLiteral("s3cr3t")).Url(), address);
    }

    void postsEachEventOnceWithTheKeyInAHeader()
    {
        LogServerPeer peer;
        QVERIFY(peer.start());
        // Keeps the entries themselves, because each received body is compared with the text that
        // the same object formats.
        QList<ILogEntryPtr> sent;
        {
            // The sink is let go at the end of this block, possibly with events still queued; all
            // three must arrive all the same.
            auto sink = queuedSeqSink(peer.baseUrl(), QStringLiteral("s3cr3t"));
            for (int i = 1; i <= 3; ++i) {
                sent.append(makeSeqEvent(i));
                sink->Write(sent.last());
            }
        }
        QVERIFY(peer.waitForRecords(3));
        const QList<QJsonObject> records = peer.records();
        // The wait asks for three records; this check also fails on a duplicate that has arrived
        // by now.
        QCOMPARE(records.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QJsonObject& record = records[i];
            QCOMPARE(record[QLatin1String("method")].toString(), QStringLiteral("POST"));
            QCOMPARE(record[QLatin1String("path")].toString(), QStringLiteral("/api/events/raw"));
            QCOMPARE(record[QLatin1String("query")].toString(), QStringLiteral("clef"));
            QCOMPARE(record[QLatin1String("apiKey")].toString(), QStringLiteral("s3cr3t"));
            QCOMPARE(record[QLatin1String("contentType")].toString(),
                     QStringLiteral("application/vnd.serilog.clef"));
            const QString body = record[QLatin1String("body")].toString();
            QCOMPARE(body, sent[i]->FormatCompactJson());
            // Holds only if the letters and quotation marks outside ASCII were written as JSON
            // escapes.
            QVERIFY(std::all_of(body.cbegin(), body.cend(), [](QChar c) { return c.unicode() < 127; }));
            QCOMPARE(orderIdOf(record), i + 1);
        }
    }

    void sendsNoKeyWhenNoneIsSet()
    {
        LogServerPeer peer;
        QVERIFY(peer.start());
        // The sink is a temporary that is let go at the end of this statement, and its event must
        // still be delivered.
        queuedSeqSink(peer.baseUrl())->Write(makeSeqEvent(1));
        QVERIFY(peer.waitForRecords(1));
        // toString() is empty for an absent field as well as for an empty one, so either passes.
        QCOMPARE(peer.records().first()[QLatin1String("apiKey")].toString(), QString());
    }

    void aFaultyServerLosesOnlyItsOwnEvents_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QList<int>>("taken");
        QTest::newRow("closes connections") << "close" << QList<int>{1, 3};
        // The server records the request before it answers 500, so event 2 is in the list although
        // it was refused.
        QTest::newRow("answers 500") << "fail" << QList<int>{1, 2, 3};
        QTest::newRow("not listening") << "down" << QList<int>{1, 3};
    }
    void aFaultyServerLosesOnlyItsOwnEvents()
    {
        QFETCH(QString, fault);
        QFETCH(QList<int>, taken);

        LogServerPeer peer;
        QVERIFY(peer.start());
        // Needed for the restart: the sink's URL is fixed when it is made, so the server must come
        // back on the same port.
        const quint16 port = peer.port();
        auto sink = queuedSeqSink(peer.baseUrl(), {}, 100, SeqTimeouts{2s, 2s});
        sink->Write(makeSeqEvent(1));
        // Finishes event 1 before the fault begins. The sink is written to again afterwards, so
        // closing must leave it usable.
        sink->SyncAndClose();

        if (fault == QLatin1String("down"))
            peer.stop();
        else
            QVERIFY(peer.command(QStringLiteral("mode ") + fault));
        sink->Write(makeSeqEvent(2));
        sink->SyncAndClose();

        if (fault == QLatin1String("down"))
            QVERIFY(peer.start({}, port));
        else
            QVERIFY(peer.command(QStringLiteral("mode ok")));
        sink->Write(makeSeqEvent(3));
        sink->SyncAndClose();

        QVERIFY(peer.waitForRecords(taken.size()));
        QList<int> received;
        for (const QJsonObject& record : peer.records())
            received.append(orderIdOf(record));
        // Compares the whole list, so a resent event fails as a lost one does: sending 2 again
        // after the "close" fault would give 1, 2, 3 instead of 1, 3.
        QCOMPARE(received, taken);
    }

    void aSlowServerHoldsAProducerNoLongerThanTheTimeOuts()
    {
        LogServerPeer peer;
        QVERIFY(peer.start({QStringLiteral("--delay-ms"), QStringLiteral("5000")}));
        // The request goes out at once; the transfer time-out must then take over from the longer connect
        // one.
        auto sink = queuedSeqSink(peer.baseUrl(), {}, 2, SeqTimeouts{4000ms, 300ms});

        // Two fit in the queue and one is on its way; from then on each waits for the one before to time out.
        qint64 longestWait = 0;
        QElapsedTimer all;
        all.start();
        for (int i = 1; i <= 6; ++i) {
            QElapsedTimer wait;
            wait.start();
            sink->Write(makeSeqEvent(i));
            longestWait = std::max(longestWait, wait.elapsed());
        }
        sink->SyncAndClose();
        // A blocked write should last about 300 ms; one held for the 4000 ms connect time-out
        // would break this limit.
        QVERIFY2(longestWait < 2000, qPrintable(QString::number(longestWait)));
        // Six requests of 300 ms take about 1800 ms. Waiting for even one answer, delayed by 5000
        // ms, would be too long.
        QVERIFY2(all.elapsed() < 5000, qPrintable(QString::number(all.elapsed())));
        QVERIFY(peer.waitForRecords(6));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSeqSink)
#include "tst_seq_sink.moc"
