/*
 * Exercises a handheld whose file system is a plain folder: copies in both directions, deleting,
 * file dates and connecting. init gives each test a new temporary folder and a connection already
 * made over it, so nothing on disk carries over. The tests plant and inspect files directly with
 * slash paths, while the calls under test get the terminal's backslash paths. The tests about
 * connecting build a connection of their own, and the one about waiting runs it on a clock that
 * the test moves by hand.
 */
#include "frame/Exception.h"
#include "frame/sidewindows/FolderHandheldConnection.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes the parent folders first, because QFile creates a file but not the folders above it. A
// failed QVERIFY returns from this helper and not from the calling test, which is marked as failed
// but goes on.
void writeBytes(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A file that cannot be opened reads as empty, so a missing file and an empty one look alike here.
// Where the difference matters the tests ask QFileInfo::exists as well.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The handheld played by a folder: pieces and progress of a copy to the terminal, the copy from it and the
// terminal's own error texts.
class TestFolderHandheldConnection : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init can put a new folder in its place; the old QTemporaryDir then
    // deletes its folder from disk.
    std::unique_ptr<QTemporaryDir> work;
    QString device;
    std::unique_ptr<FolderHandheldConnection> connection;

    // The real path of the file that the connection is asked for as \My Documents\name.
    QString onDevice(const QString& name) const { return device + QStringLiteral("/My Documents/") + name; }
    QString local(const QString& name) const { return work->filePath(name); }

private Q_SLOTS:
    void init()
    {
        work = std::make_unique<QTemporaryDir>();
        device = work->filePath(QStringLiteral("terminal"));
        // The folder has to stand before Connect, which refuses when no folder turns up in time.
        QDir().mkpath(device + QStringLiteral("/My Documents"));
        connection = std::make_unique<FolderHandheldConnection>(device);
        connection->Connect();
    }

    void aFileGoesToTheTerminalInPiecesOfAtMost65535Bytes_data()
    {
        QTest::addColumn<int>("size");
        // The reports in the order they come, flattened into pairs of bytes sent and total bytes.
        QTest::addColumn<QList<qint64>>("progress");
        // An empty file still gives one report, 0 of 0.
        QTest::newRow("empty") << 0 << QList<qint64>{0, 0};
        QTest::newRow("one byte") << 1 << QList<qint64>{1, 1};
        QTest::newRow("one piece") << 65535 << QList<qint64>{65535, 65535};
        // One byte over the limit: 65535 of 65536, then 65536 of 65536.
        QTest::newRow("two pieces") << 65536 << QList<qint64>{65535, 65536, 65536, 65536};
        // 131071 is 2 * 65535 + 1, so the reports stand at 65535, 131070 and 131071.
        QTest::newRow("three pieces")
            << 131071 << QList<qint64>{65535, 131071, 131070, 131071, 131071, 131071};
    }
    void aFileGoesToTheTerminalInPiecesOfAtMost65535Bytes()
    {
        QFETCH(int, size);
        QFETCH(QList<qint64>, progress);
        // The letters repeat every 26 bytes and 65535 leaves 15 when divided by 26, so the second
        // piece begins with 'p' and not 'a'. A piece sent twice or in the wrong place therefore
        // changes the content.
        QByteArray content(size, 'x');
        for (int i = 0; i < size; ++i)
            content[i] = char('a' + i % 26);
        writeBytes(local(QStringLiteral("vare.txt")), content);
        QList<qint64> told;
        connection->CopyFileToTerminal(local(QStringLiteral("vare.txt")),
                                       QStringLiteral("\\My Documents\\vare.txt"),
                                       [&told](qint64 sent, qint64 total) { told << sent << total; });
        // Compared straight after the call, so the reports must have arrived by the time the copy
        // returns.
        QCOMPARE(told, progress);
        QCOMPARE(readBytes(onDevice(QStringLiteral("vare.txt"))), content);
    }

    // The local file must be opened before the terminal's file is touched; in the other order the
    // failed copy would already have emptied the register.
    void aLocalFileThatIsNotThereIsRefusedAndTheTerminalKeepsItsFile()
    {
        writeBytes(onDevice(QStringLiteral("vare.txt")), "register");
        const QString missing = local(QStringLiteral("borte.txt"));
        try {
            connection->CopyFileToTerminal(missing, QStringLiteral("\\My Documents\\vare.txt"),
                                           [](qint64, qint64) {});
            // Reached when the copy did not throw, so a silent success counts as a failure.
            QFAIL("sent");
        } catch (const Exception& error) {
            QCOMPARE(error.message(), QStringLiteral("Klarte ikke å åpne filen %1").arg(missing));
        }
        // The attempt to open the missing file must not create it.
        QVERIFY(!QFileInfo::exists(missing));
        QCOMPARE(readBytes(onDevice(QStringLiteral("vare.txt"))), QByteArray("register"));
    }

    // A missing source is no error in this direction: the local file is made with 0 bytes, and
    // looking for the source must not create it on the terminal.
    void aTerminalFileThatIsNotThereCopiesEmptyAndIsNotMade()
    {
        connection->CopyFileFromTerminal(QStringLiteral("\\My Documents\\data.txt"),
                                         local(QStringLiteral("d.txt")));
        QVERIFY(QFileInfo::exists(local(QStringLiteral("d.txt"))));
        QCOMPARE(QFileInfo(local(QStringLiteral("d.txt"))).size(), 0);
        QVERIFY(!QFileInfo::exists(onDevice(QStringLiteral("data.txt"))));
    }

    void deletingAFileThatIsNotThereSaysSo()
    {
        try {
            connection->DeleteFileOnTerminal(QStringLiteral("\\My Documents\\data.txt"));
            QFAIL("deleted");
        } catch (const Exception& error) {
            // The message names the path as the caller gave it, not the place in the folder that
            // stands for it.
            QCOMPARE(error.message(),
                     QString("En feil oppstod ved sletting av filen \\My Documents\\data.txt"));
        }
    }

    void theDateOfATerminalFile()
    {
        // A missing file gives an invalid date and no exception.
        QVERIFY(!connection->GetFileDateTime(QStringLiteral("\\My Documents\\data.txt")).isValid());
        writeBytes(onDevice(QStringLiteral("data.txt")), "1,1");
        // Asked for in capitals although the file on disk is data.txt, so the lookup has to ignore
        // case.
        const QDateTime made = connection->GetFileDateTime(QStringLiteral("\\My Documents\\DATA.TXT"));
        QVERIFY(made.isValid());
        // An hour either way is far more than the test needs, yet still catches a date that was
        // never set or is shifted by whole hours.
        QVERIFY(qAbs(made.secsTo(QDateTime::currentDateTime())) < 3600);
    }

    void withoutATerminalNothingConnects()
    {
        // The folder exists, since init made it, so the refusal comes from the false passed here.
        // Asking for a date then throws too, unlike a missing file on a connected terminal.
        FolderHandheldConnection cradle(device, false);
        QVERIFY_THROWS_EXCEPTION(Exception, cradle.Connect());
        QVERIFY_THROWS_EXCEPTION(Exception,
                                 cradle.GetFileDateTime(QStringLiteral("\\My Documents\\data.txt")));
    }

    // The folder of a terminal put into its cradle shows up a while later.
    void connectWaitsUpTo5000MsForTheFolder_data()
    {
        // Milliseconds on the test's clock before the folder is made; -1 means that it never is.
        QTest::addColumn<int>("appearsAfter");
        QTest::addColumn<bool>("connects");
        QTest::addColumn<int>("waited");
        QTest::newRow("there already") << 0 << true << 0;
        QTest::newRow("after 4900 ms") << 4900 << true << 4900;
        // The limit is inclusive: a folder that shows up exactly at 5000 ms is still found, which
        // takes one more look after the last wait.
        QTest::newRow("after 5000 ms") << 5000 << true << 5000;
        // The clock stops at 5000 and not 5100, so the waiting must not run past the limit.
        QTest::newRow("after 5100 ms") << 5100 << false << 5000;
        QTest::newRow("never") << -1 << false << 5000;
    }
    void connectWaitsUpTo5000MsForTheFolder()
    {
        QFETCH(int, appearsAfter);
        QFETCH(bool, connects);
        QFETCH(int, waited);
        const QString mounted = work->filePath(QStringLiteral("mounted"));
        const QDateTime start(QDate(2026, 3, 5), QTime(10, 0));
        // The wait callback below moves this clock, so five seconds of waiting pass without any
        // sleeping.
        ManualClock clock(start);
        const auto appear = [&] {
            if (appearsAfter >= 0 && start.msecsTo(clock.now()) >= appearsAfter)
                QDir().mkpath(mounted);
        };
        // Covers the row with 0, where the folder must be there before Connect looks for the first
        // time and no wait may happen.
        appear();
        FolderHandheldConnection cradle(mounted, true, FolderHandheldConnection::MaxPiece,
                                        HandheldConnectWait{&clock, [&](int milliseconds) {
                                                                // The time moves first and the folder is made after
                                                                // it, so the next look sees the state at the new
                                                                // time. For 4900 the folder appears in the wait that
                                                                // brings the clock to 4900, and Connect must return
                                                                // without another wait.
                                                                clock.advanceMSecs(milliseconds);
                                                                appear();
                                                            }});
        // Stays empty when Connect succeeds, so one comparison covers both outcomes.
        QString refusal;
        try {
            cradle.Connect();
        } catch (const Exception& error) {
            refusal = error.message();
        }
        QCOMPARE(refusal, connects ? QString() : QString("Klarte ikke å koble til terminalen"));
        QCOMPARE(start.msecsTo(clock.now()), qint64(waited));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestFolderHandheldConnection)
#include "tst_folderhandheldconnection.moc"
