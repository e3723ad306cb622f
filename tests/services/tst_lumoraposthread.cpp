/*
 * Checks how TLumoraPosThread workers join a thread list, end, and leave their outcome in a text
 * log. Worker ends in a chosen way, and Threads holds the list and log that SyncThreadDone() works
 * on. The tests connect that call through SetOnTerminate(), resume the worker and wait for the
 * list to empty before they look at the log.
 */
#include "frame/Exception.h"
#include "frame/log/TextLog.h"
#include "frame/mainwindow/ThreadList.h"
#include "services/LumoraPosThread.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

// A worker whose body ends the way it is told to.
class Worker final : public TLumoraPosThread
{
public:
    enum class End
    {
        Normally,
        Abort,
        Error,
        StandardError
    };

    Worker(TThreadList& list, End end)
        : TLumoraPosThread(list)
        , end_(end)
    {}

protected:
    // HandleException() takes no argument, so it is called while the exception is still being
    // handled. A normal end returns past it.
    void Execute() override
    {
        try {
            switch (end_) {
            case End::Normally:
                return;
            case End::Abort:
                throw EAbort();
            case End::Error:
                throw Exception(QStringLiteral("Tabellen finnes ikke"));
            case End::StandardError:
                throw std::runtime_error("disk full");
            }
        } catch (...) {
            HandleException();
        }
    }

private:
    const End end_;
};

// The main window's end-of-thread handling over a text log of its own.
struct Threads
{
    // The order matters: the log takes the folder's path when constructed and is destroyed before
    // the folder is removed.
    QTemporaryDir folder;
    TextLog textLog{folder.path()};
    TThreadList list;

    // Returns the text after the first "  : " of each line, so the part in front, which the tests
    // cannot predict, drops out. A file that cannot be opened gives an empty list.
    QStringList logLines() const
    {
        QFile file(textLog.LogFilename());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList texts;
        for (const QString& line :
             QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            texts.append(line.section(QStringLiteral("  : "), 1));
        return texts;
    }
};

} // namespace

class TestLumoraPosThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workersJoinTheListWithNumbersNotGivenAgain()
    {
        Threads threads;
        auto* first = new Worker(threads.list, Worker::End::Normally);
        auto* second = new Worker(threads.list, Worker::End::Normally);
        QCOMPARE(second->ID, first->ID + 1);
        QCOMPARE(threads.list.Count(), 2);
        QVERIFY(first->Suspended());
        // Copied before Resume(), because the worker frees itself after it ends and must not be
        // read then.
        const int firstId = first->ID;
        first->SetOnTerminate(
            [&threads](IWorkerThread& thread) { threads.list.SyncThreadDone(thread, threads.textLog); });
        first->Resume();
        QTRY_COMPARE_WITH_TIMEOUT(threads.list.Count(), 1, HangGuardMs);
        auto* third = new Worker(threads.list, Worker::End::Normally);
        // The first worker has left the list by now, yet the numbering goes on: with first at n,
        // this one gets n + 2.
        QCOMPARE(third->ID, firstId + 2);
        // Both are run to their end so that the list is empty before it goes out of scope.
        for (Worker* worker : {second, third}) {
            worker->SetOnTerminate(
                [&threads](IWorkerThread& thread) { threads.list.SyncThreadDone(thread, threads.textLog); });
            worker->Resume();
        }
        QTRY_VERIFY_WITH_TIMEOUT(threads.list.IsEmpty(), HangGuardMs);
    }

    void anErrorIsOneLineBeforeTheEnd_data()
    {
        // The enum travels as an int, which needs no meta-type of its own.
        QTest::addColumn<int>("end");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("normal end") << int(Worker::End::Normally) << QStringList{"Fullført: Test"};
        // EAbort is expected to leave the same log as a normal end, without an error line.
        QTest::newRow("silent abort") << int(Worker::End::Abort) << QStringList{"Fullført: Test"};
        QTest::newRow("error") << int(Worker::End::Error)
                               << QStringList{"Tabellen finnes ikke", "Fullført: Test"};
        QTest::newRow("standard error")
            << int(Worker::End::StandardError) << QStringList{"disk full", "Fullført: Test"};
    }
    void anErrorIsOneLineBeforeTheEnd()
    {
        QFETCH(int, end);
        QFETCH(QStringList, log);
        Threads threads;
        auto* worker = new Worker(threads.list, Worker::End(end));
        worker->SetDescription(QStringLiteral("Test"));
        QStringList seenByCallback;
        int calls = 0;
        // Reads the log at the moment of the call, so the comparison below shows that the closing
        // line is written before the callback runs.
        threads.list.FindById(worker->ID)->callback = [&] {
            ++calls;
            seenByCallback = threads.logLines();
        };
        // QPointer turns null when its object is deleted, so the worker's end can be observed
        // without owning it.
        QPointer<Worker> alive(worker);
        worker->SetOnTerminate(
            [&threads](IWorkerThread& thread) { threads.list.SyncThreadDone(thread, threads.textLog); });
        worker->Resume();
        QTRY_VERIFY_WITH_TIMEOUT(threads.list.IsEmpty(), HangGuardMs);
        QCOMPARE(threads.logLines(), log);
        QCOMPARE(calls, 1);
        QCOMPARE(seenByCallback, log);
        // The worker may be deleted later than it leaves the list, so this waits instead of
        // checking once.
        QTRY_VERIFY2(!alive, "the worker frees itself");
    }
};

LUMORA_TEST_MAIN(TestLumoraPosThread)
#include "tst_lumoraposthread.moc"
