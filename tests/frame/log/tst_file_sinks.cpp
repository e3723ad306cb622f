/*
 * Writes events through a plain file sink and a daily rolling one into temporary folders, then
 * reads the bytes back. The rolling sink gets a manual clock that the cases move across midnight
 * or backwards. Events are made with the same clock, so their time stamps match the day file they
 * should land in.
 */
#include "frame/log/FileSink.h"
#include "frame/log/RollingFileSink.h"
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

ILogEntryPtr makeEvent(const QString& text, const Clock& clock = SystemClock::instance())
{
    return TLogEntry::Create(llInformation, nullptr, text, {}, clock);
}

// Gives an empty array for a file that cannot be opened, so a file not yet written reads like an
// empty one.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Local time, because the day in a file name follows the local date.
QDateTime localTime(int day, const QTime& time)
{
    return QDateTime(QDate(2025, 3, day), time);
}

} // namespace

class TestFileSinks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void appendsOneUtf8LinePerEvent()
    {
        QTemporaryDir dir;
        // Neither folder exists yet, so the sink has to create the whole path.
        const QString path = dir.filePath(QStringLiteral("Log/deeper/LumoraPOS.log"));
        TFileSink sink(path);
        QCOMPARE(sink.Filename(), path);
        const ILogEntryPtr first = makeEvent(QStringLiteral("Avslutter tråder"));
        const ILogEntryPtr second = makeEvent(QStringLiteral("Ferdig"));
        sink.Write(first);
        sink.Write(second);
        QCOMPARE(contents(path), (first->FormatTemplate() + QStringLiteral("\r\n") +
                                  second->FormatTemplate() + QStringLiteral("\r\n"))
                                     .toUtf8());
        // The file starts directly with text, without a UTF-8 byte order mark.
        QVERIFY(!contents(path).startsWith("\xEF\xBB\xBF"));
    }

    void staysSilentWhenItsFolderCannotBeMade()
    {
        QTemporaryDir dir;
        // A plain file standing where a folder is needed makes creating the path fail.
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TFileSink sink(dir.filePath(QStringLiteral("blocker/Log/x.log")));
        QVERIFY(sink.Filename().isEmpty());
        sink.Write(makeEvent(QStringLiteral("lost")));
        // The lost event must not end up in the blocking file either.
        QCOMPARE(QFileInfo(blocker.fileName()).size(), 0);
    }

    void aFailedWriteLosesThatEventOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.log"));
        TFileSink sink(path);
        // A folder with the log's own name makes opening the file fail, after the sink has already
        // been set up with a valid path.
        QVERIFY(QDir().mkdir(path)); // the file's place is taken
        sink.Write(makeEvent(QStringLiteral("lost")));
        QVERIFY(QDir().rmdir(path));
        // Works again without a new sink, so the failed write must not have switched the sink off.
        sink.Write(makeEvent(QStringLiteral("kept")));
        QVERIFY(contents(path).endsWith(" INF kept\r\n"));
        QVERIFY(!contents(path).contains("lost"));
    }

    void namesEachDaysFile_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("daily");
        QTest::newRow("default") << "/till/Log/LumoraPOS.log"
                                 << "/till/Log/LumoraPOS_20250314.log";
        // The date goes before the last dot only: "a.b.txt" becomes "a.b_20250314.txt".
        QTest::newRow("last extension only") << "/till/a.b.txt"
                                             << "/till/a.b_20250314.txt";
        QTest::newRow("no extension") << "/till/Log/trace"
                                      << "/till/Log/trace_20250314";
    }
    void namesEachDaysFile()
    {
        QFETCH(QString, base);
        QFETCH(QString, daily);
        QCOMPARE(TRollingFileSink::DailyFilename(base, QDate(2025, 3, 14)), daily);
    }

    void startsANewFileAtLocalMidnight()
    {
        QTemporaryDir dir;
        // Half a second before midnight, so the next event falls on a new date with hardly any
        // time passed.
        ManualClock clock(localTime(14, QTime(23, 59, 59, 500)));
        TRollingFileSink sink(dir.filePath(QStringLiteral("Log/LumoraPOS.log")), clock);
        QVERIFY(!QDir(dir.filePath(QStringLiteral("Log"))).exists()); // nothing before the first event

        sink.Write(makeEvent(QStringLiteral("before midnight"), clock));
        // Midnight itself, 00:00:00, already belongs to the new day.
        clock.set(localTime(15, QTime(0, 0)));
        sink.Write(makeEvent(QStringLiteral("at midnight"), clock));
        clock.advanceSecs(3600);
        sink.Write(makeEvent(QStringLiteral("later"), clock));

        const QDir log(dir.filePath(QStringLiteral("Log")));
        QCOMPARE(log.entryList(QDir::Files, QDir::Name),
                 QStringList(
                     {QStringLiteral("LumoraPOS_20250314.log"), QStringLiteral("LumoraPOS_20250315.log")}));
        QVERIFY(contents(log.filePath(QStringLiteral("LumoraPOS_20250314.log")))
                    .endsWith(" INF before midnight\r\n"));
        const QByteArray nextDay = contents(log.filePath(QStringLiteral("LumoraPOS_20250315.log")));
        // Two line ends mean two events: the one an hour later is appended and does not replace
        // the first.
        QCOMPARE(nextDay.count('\n'), 2);
        QVERIFY(nextDay.contains("at midnight") && nextDay.contains("later"));
    }

    void clockSetBackWritesIntoThatDaysFile()
    {
        QTemporaryDir dir;
        ManualClock clock(localTime(15, QTime(8, 0)));
        TRollingFileSink sink(dir.filePath(QStringLiteral("LumoraPOS.log")), clock);
        sink.Write(makeEvent(QStringLiteral("today"), clock));
        // Ten hours back, from 08:00 on the 15th to 22:00 on the 14th. The file is chosen by the
        // current date, even when that is earlier than the last one used.
        clock.set(localTime(14, QTime(22, 0)));
        sink.Write(makeEvent(QStringLiteral("set back"), clock));
        QVERIFY(contents(dir.filePath(QStringLiteral("LumoraPOS_20250314.log"))).contains("set back"));
        QVERIFY(!contents(dir.filePath(QStringLiteral("LumoraPOS_20250315.log"))).contains("set back"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestFileSinks)
#include "tst_file_sinks.moc"
