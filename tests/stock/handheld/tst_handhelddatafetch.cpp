/*
 * Runs a fetch against a plain folder and checks the merge callback together with three places on
 * disk: the device file, the last fetched file with its .bak, and the numbered backups. A new
 * connection and a known local file are set up before each test, but the folders live as long as
 * the class. Backup numbers therefore run on from test to test, and the first test can expect 001
 * to hold its own file only because nothing was backed up before it.
 */
#include "frame/Exception.h"
#include "frame/sidewindows/FolderHandheldConnection.h"
#include "stock/handheld/HandheldDataFetch.h"
#include "support/FixtureFile.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Fetching the handheld's data file from a folder playing the handheld: the device file goes only after the
// merge, and a read that fails leaves the lines, the last fetched file and the device file as they were.
class TestHandheldDataFetch : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir handheld_;
    QTemporaryDir program_;
    ManualClock clock_;
    std::unique_ptr<FolderHandheldConnection> connection_;

    QString deviceFile() const { return handheld_.filePath(QStringLiteral("My Documents/data.txt")); }
    QString localFile() const { return program_.filePath(QStringLiteral("terminaldata.txt")); }
    QString backupFolder() const { return program_.filePath(QStringLiteral("TerminalBackup")); }

    // Needs the connection that init makes. The device path is given as the handheld writes it,
    // with backslashes, and names the same file as deviceFile(). The false leaves nine-digit codes
    // unconverted.
    HandheldDataFetch fetch()
    {
        return HandheldDataFetch(*connection_, HandheldDataReader(HandheldCodePage(), false),
                                 {QStringLiteral("\\My Documents\\data.txt"), localFile(), backupFolder()},
                                 clock_);
    }

private Q_SLOTS:
    // Qt Test calls this before each test. The "1,1" stands for an earlier fetch, so a failed one
    // can be seen to leave it alone.
    void init()
    {
        QVERIFY(QDir().mkpath(handheld_.filePath(QStringLiteral("My Documents"))));
        connection_ = std::make_unique<FolderHandheldConnection>(handheld_.path());
        connection_->Connect();
        writeFixtureFile(localFile(), "1,1\r\n");
    }

    void linesAreMergedBeforeTheDeviceFileGoes()
    {
        writeFixtureFile(deviceFile(), "7038010000010,2\r\n123,1.5\r\n");
        QList<HandheldDataReader::Line> merged;
        bool deviceFileThereAtMerge = false;
        const qsizetype count = fetch().Fetch(
            [&](const QList<HandheldDataReader::Line>& lines) {
                // Looked up inside the callback, because after Fetch returns the file is gone and
                // the order could no longer be told.
                deviceFileThereAtMerge = QFile::exists(deviceFile());
                merged = lines;
            },
            {});
        QCOMPARE(count, 2);
        QCOMPARE(merged.size(), 2);
        QCOMPARE(merged.at(1).Antall, Quantity::fromDecimal(15, 1));
        QVERIFY(deviceFileThereAtMerge);
        QVERIFY(!QFile::exists(deviceFile()));
        QCOMPARE(fixtureFileBytes(localFile()), QByteArray("7038010000010,2\r\n123,1.5\r\n"));
        // The .bak holds the newly fetched bytes, not the "1,1" that was there before the fetch.
        QCOMPARE(fixtureFileBytes(localFile() + QStringLiteral(".bak")), fixtureFileBytes(localFile()));
        QCOMPARE(fixtureFileBytes(backupFolder() + QStringLiteral("/terminaldata.001.txt")),
                 fixtureFileBytes(localFile()));
    }

    void failedReadLeavesEverythingAsItWas()
    {
        // The first line is good and the second is not. The callback must not be called at all,
        // not even with the good line.
        writeFixtureFile(deviceFile(), "1,1\r\n2,to\r\n");
        bool mergedAny = false;
        QVERIFY_THROWS_EXCEPTION(Exception, fetch().Fetch([&](const auto&) { mergedAny = true; }, {}));
        QVERIFY(!mergedAny);
        QCOMPARE(fixtureFileBytes(deviceFile()), QByteArray("1,1\r\n2,to\r\n"));
        QCOMPARE(fixtureFileBytes(localFile()), QByteArray("1,1\r\n"));
        // The failing file is kept among the backups, where the scans can be found again.
        QVERIFY(QFile::exists(backupFolder() + QStringLiteral("/terminaldata.001.txt")));
    }

    void missingDeviceFileMergesNothing()
    {
        // The failed read before this test leaves its device file in the shared folder, so it is
        // removed explicitly.
        QFile::remove(deviceFile());
        bool mergedAny = false;
        QVERIFY_THROWS_EXCEPTION(Exception, fetch().Fetch([&](const auto&) { mergedAny = true; }, {}));
        QVERIFY(!mergedAny);
        QCOMPARE(fixtureFileBytes(localFile()), QByteArray("1,1\r\n"));
    }

    // The exception from the callback passes through Fetch to the caller, and the device file must
    // survive it, since its lines were not taken over.
    void failedMergeKeepsTheDeviceFile()
    {
        writeFixtureFile(deviceFile(), "1,1\r\n");
        QVERIFY_THROWS_EXCEPTION(
            Exception,
            fetch().Fetch([](const auto&) { throw Exception(QStringLiteral("Linjene ble ikke lagret")); },
                          {}));
        QVERIFY(QFile::exists(deviceFile()));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestHandheldDataFetch)
#include "tst_handhelddatafetch.moc"
