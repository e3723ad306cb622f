/*
 * Checks the text log: which file a line goes to, how it is stamped and encoded, and when nothing
 * is written. Each test logs into a temporary folder and then looks at the file the log names. A
 * log can be given a clock, which lets a test cross midnight without waiting.
 */
#include "frame/log/TextLog.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A file that cannot be opened reads as empty, so a missing log shows up as a failed comparison.
QByteArray textLogContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestTextLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void appendsTimeAndTextToTheFileOfItsStartDay()
    {
        QTemporaryDir dir;
        ManualClock clock(QDateTime(QDate(2025, 3, 14), QTime(23, 59, 58)));
        TextLog log(dir.path(), clock);
        QCOMPARE(log.LogFilename(), dir.filePath(QStringLiteral("20250314.txt")));

        log.AddToLogFile(QStringLiteral("Skriver åpnet"));
        clock.advanceSecs(3); // past midnight: the run keeps its start day's file
        log.AddToLogFile(QStringLiteral("Fullført: PosToLumora thread"));

        // 23:59:58 plus 3 seconds is 00:00:01 on the 15th: the stamp takes the new date, the file
        // name does not. The bytes are read untranslated, so \r\n and UTF-8 are checked exactly.
        QCOMPARE(textLogContents(log.LogFilename()),
                 QStringLiteral("14.03.2025 23:59:58  : Skriver åpnet\r\n"
                                "15.03.2025 00:00:01  : Fullført: PosToLumora thread\r\n")
                     .toUtf8());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("20250314.txt")});
    }

    void levelBelowZeroWritesNothing_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("written");
        QTest::newRow("default") << 0 << true;
        QTest::newRow("silenced") << -1 << false;
        QTest::newRow("traces") << 3 << true;
    }
    void levelBelowZeroWritesNothing()
    {
        QFETCH(int, level);
        QFETCH(bool, written);
        QTemporaryDir dir;
        TextLog log(dir.path());
        QCOMPARE(log.LogLevel(), 0);
        log.setLogLevel(level);
        log.AddToLogFile(QStringLiteral("trace"));
        // Existence is enough to tell: at level -1 neither making the log nor the call may create
        // the file.
        QCOMPARE(QFileInfo::exists(log.LogFilename()), written);
    }

    void aFileThatCannotBeWrittenIsNoError()
    {
        QTemporaryDir dir;
        // Neither folder exists, so the file cannot be created; the call must return without
        // throwing.
        TextLog log(dir.filePath(QStringLiteral("missing/folder")));
        log.AddToLogFile(QStringLiteral("lost"));
        QVERIFY(!QFileInfo::exists(log.LogFilename()));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestTextLog)
#include "tst_text_log.moc"
