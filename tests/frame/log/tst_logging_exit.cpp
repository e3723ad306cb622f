/*
 * Runs a separate probe program that logs and ends, then counts the lines in its log file, since
 * what is lost at process end can't be seen from inside that process. The probe gets a base
 * filename, a number of events and, in some runs, a log server address. One test varies the number
 * of events and a dead server; the other has a server that hangs and puts a time limit on the
 * whole run.
 */
#include "frame/log/LoggingSetup.h"
#include "frame/log/RollingFileSink.h"
#include "peers/logserver/LogServerPeer.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the probe to its end; false when it did not end in time or failed.
bool runProbe(const QStringList& arguments, int timeoutMs = HangGuardMs)
{
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedChannels);
    probe.start(QStringLiteral(LUMORA_LOG_EXIT_PROBE_PATH), arguments);
    if (!probe.waitForFinished(timeoutMs)) {
        probe.kill();
        // After the kill, waits for the process to be gone, so that the QProcess isn't destroyed
        // while it still runs.
        probe.waitForFinished();
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

int lineCount(const QString& base)
{
    // Counts line ends, so a last line cut off before its newline isn't counted. A file that can't
    // be opened gives -1, which can't match an expected count of 1 or more.
    QFile file(TRollingFileSink::DailyFilename(base, QDate::currentDate()));
    return file.open(QIODevice::ReadOnly) ? static_cast<int>(file.readAll().count('\n')) : -1;
}

quint16 closedPort()
{
    QTcpServer server;
    // With no port given, the system picks a free one.
    server.listen(QHostAddress::LocalHost);
    return server.serverPort(); // closed again when the server goes
}

} // namespace

class TestLoggingExit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyEventIsWrittenBeforeTheProcessEnds_data()
    {
        QTest::addColumn<int>("events");
        QTest::addColumn<bool>("withLogServer");
        // Zero events still leaves one line, the start event; 350 events must leave 351.
        QTest::newRow("nothing after the start") << 0 << false;
        QTest::newRow("more than a queue holds") << 350 << false;
        QTest::newRow("beside a log server that is down") << 50 << true;
    }
    void everyEventIsWrittenBeforeTheProcessEnds()
    {
        QFETCH(int, events);
        QFETCH(bool, withLogServer);
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("Log/probe.log"));
        QStringList arguments{base, QString::number(events)};
        if (withLogServer)
            arguments.append(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()));
        QVERIFY(runProbe(arguments));
        QCOMPARE(lineCount(base), events + 1); // the start event, then the probe's own
    }

    void aLogServerThatHangsHoldsTheEndNoLongerThanItsLimit()
    {
        LogServerPeer server;
        // Answers are held back for 600000 ms, ten minutes, so the probe can't end in time by
        // waiting for them.
        QVERIFY(server.start({QStringLiteral("--delay-ms"), QStringLiteral("600000")}));
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("Log/probe.log"));
        // One post at a time would hold the end for 100 times the transfer time-out.
        const int limitMs = int(SeqDrainLimit.count());
        // The 8000 ms on top of the drain limit leave room for starting the probe and for its
        // other work.
        QVERIFY(runProbe({base, QStringLiteral("100"), server.baseUrl()}, limitMs + 8000));
        QCOMPARE(lineCount(base), 101); // the file keeps every event
    }
};

LUMORA_GUILESS_TEST_MAIN(TestLoggingExit)
#include "tst_logging_exit.moc"
