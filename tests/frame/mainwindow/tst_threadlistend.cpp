/*
 * Checks what the thread list does when a worker reports its end: the text log's content, the
 * callback, and which entries remain. The workers are plain objects that have already ended, and
 * SyncThreadDone is called directly, so no real thread runs. A worker gets its id from Add and
 * must report that id later, as the list uses it to find the entry. The log is read back from a
 * file in a temporary folder.
 */
#include "frame/log/TextLog.h"
#include "frame/mainwindow/ThreadList.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Carries only what the end of a thread needs: the error lines to log and the id of its entry. The
// other answers are fixed.
class EndingWorker final : public IWorkerThread
{
public:
    QString Description() const override { return QStringLiteral("Vareinfo"); }
    QStringList Errors() const override { return errors; }
    int ThreadItemId() const override { return itemId; }
    bool IsLongRunning() const override { return false; }
    void Cancel() override {}
    bool Suspended() const override { return false; }
    bool HasEnded() const override { return true; }
    void Resume() override {}

    QStringList errors;
    int itemId = 0;
};

// The text log's lines without their time.
QStringList textLogLines(const TextLog& log)
{
    QFile file(log.LogFilename());
    // A log file that was never made gives an empty list, which equals what a silenced log is
    // expected to hold.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList texts;
    // Empty parts are skipped so that the last line break adds no blank entry. Only the text up to
    // the first separator is cut off as the time, so a message that contains the separator itself
    // stays whole.
    for (const QString& line :
         QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        texts.append(line.section(QStringLiteral("  : "), 1));
    return texts;
}

} // namespace

// The end of a worker thread on the main thread: its error lines, then "Fullført: %s", then its entry's
// callback, and the entry leaves the list.
class TestThreadListEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theEndIsLoggedAndTheEntryLeaves_data()
    {
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<int>("logLevel");
        QTest::addColumn<QStringList>("logged");
        QTest::newRow("no errors") << QStringList() << 0 << QStringList{"Fullført: Vareinfo"};
        QTest::newRow("errors first")
            << QStringList{"Tabellen finnes ikke", "Tilkoblingen brutt"} << 0
            << QStringList{"Tabellen finnes ikke", "Tilkoblingen brutt", "Fullført: Vareinfo"};
        // Level -1 keeps back the error line as well as the closing line, yet the callback must
        // still run and the entry must still leave.
        QTest::newRow("a silenced text log") << QStringList{"Tabellen finnes ikke"} << -1 << QStringList();
    }
    void theEndIsLoggedAndTheEntryLeaves()
    {
        QFETCH(QStringList, errors);
        QFETCH(int, logLevel);
        QFETCH(QStringList, logged);
        QTemporaryDir folder;
        ManualClock clock;
        TextLog textLog(folder.path(), clock);
        textLog.setLogLevel(logLevel);
        TThreadList threads;
        EndingWorker other;
        // Stays in the list throughout, to show that only the ended worker's entry is removed.
        other.itemId = threads.Add(&other);
        EndingWorker worker;
        worker.errors = errors;
        int callbacks = 0;
        bool threadClearedForTheCallback = false;
        // The worker is captured by reference, so the callback reads the id that Add has returned
        // by then. It also fixes the order: the entry must still be found while the callback runs,
        // with its thread pointer already cleared, and may be removed only afterwards.
        worker.itemId = threads.Add(&worker, [&] {
            ++callbacks;
            threadClearedForTheCallback = threads.FindById(worker.itemId)->thread == nullptr;
        });

        threads.SyncThreadDone(worker, textLog);
        QCOMPARE(textLogLines(textLog), logged);
        QCOMPARE(callbacks, 1);
        QVERIFY(threadClearedForTheCallback);
        QVERIFY(!threads.FindById(worker.itemId));
        QCOMPARE(threads.Count(), 1);
        QCOMPARE(threads.Threads(), QList<IWorkerThread*>{&other});
    }

    void aThreadNotInTheListIsStillLogged()
    {
        QTemporaryDir folder;
        ManualClock clock;
        TextLog textLog(folder.path(), clock);
        TThreadList threads;
        EndingWorker listed;
        listed.itemId = threads.Add(&listed);
        EndingWorker stranger;
        // One above the only id handed out, so no entry can match it.
        stranger.itemId = listed.itemId + 1;
        threads.SyncThreadDone(stranger, textLog);
        QCOMPARE(textLogLines(textLog), QStringList{"Fullført: Vareinfo"});
        // The listed worker must be untouched by the end of a thread the list does not know.
        QCOMPARE(threads.Count(), 1);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestThreadListEnd)
#include "tst_threadlistend.moc"
