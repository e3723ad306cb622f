/*
 * Exercises sending several parameterised queries over one connection before any is read, then
 * collecting the rows through each query's own cursor. Each test gets a fresh database whose table
 * TALL holds the numbers 1 to 300, so expected rows can be worked out by hand. The order under
 * test is send, receive, then stepping the cursors. A row count on the same connection serves as
 * the probe that the link still works afterwards.
 */
#include "frame/db/Connection.h"
#include "frame/db/CursorRunsAhead.h"
#include "frame/db/DatabaseFault.h"
#include "frame/db/EngineRowCursor.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"

#include <memory>
#include <QTest>

using db::Connection;
using db::CursorRunsAhead;
using db::EngineRowCursor;

// Runs sent ahead of their reading: each cursor gets its own run's rows, other statements may run in
// between, a run that failed is raised when it is read, and the connection goes on however the runs end.
class TestCursorRunsAhead : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    Connection& connection() { return database_->connection(); }

    // Runs as an ordinary statement on the connection under test, so 300 shows both that the link
    // answers and that no rows of another run were mistaken for its own.
    int count()
    {
        return connection().query(QStringLiteral("SELECT COUNT(*) FROM TALL")).value(0, 0).toInt();
    }

    // Reads column 0 from the cursor's present position until next() is false, so a second call
    // without a new run has nothing to start from.
    static QList<qint64> rowsOf(EngineRowCursor& cursor)
    {
        QList<qint64> rows;
        while (cursor.next())
            rows.append(cursor.integer(0));
        return rows;
    }

private Q_SLOTS:
    void init()
    {
        database_ = std::make_unique<TestDatabase>();
        connection().exec(QStringLiteral("CREATE TABLE TALL (T_ID INTEGER NOT NULL PRIMARY KEY)"));
        // The recursion adds i + 1 while i is below 300, so the last row comes from 299 and the
        // table holds exactly 1 to 300.
        connection().exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < 300) INSERT INTO TALL (T_ID) SELECT i FROM n"));
    }
    void cleanup() { database_.reset(); }

    void eachCursorGetsItsOwnRunAndTheConnectionGoesOn_data()
    {
        QTest::addColumn<int>("failing"); // the run that fails; -1 for none
        QTest::addColumn<bool>("statementBetween");
        QTest::newRow("each its own rows") << -1 << false;
        QTest::newRow("a statement between sending and reading") << -1 << true;
        QTest::newRow("the first run fails") << 0 << false;
        QTest::newRow("the last run fails") << 2 << false;
        QTest::newRow("a run fails, a statement between") << 1 << true;
    }
    void eachCursorGetsItsOwnRunAndTheConnectionGoesOn()
    {
        QFETCH(int, failing);
        QFETCH(bool, statementBetween);
        const QStringList statements{
            QStringLiteral("SELECT T_ID FROM TALL WHERE T_ID <= ? ORDER BY T_ID"),
            QStringLiteral("SELECT T_ID * 10 FROM TALL WHERE T_ID >= ? ORDER BY T_ID"),
            QStringLiteral("SELECT T_ID + ? FROM TALL WHERE T_ID = 150"),
        };
        const QList<QVariantList> params{{3}, {299}, {1000}};
        // With the parameters above: ids up to 3; ids 299 and 300 times 10; and 150 + 1000 = 1150.
        const QList<QList<qint64>> expected{{1, 2, 3}, {2990, 3000}, {1150}};
        // The absolute value of the smallest whole number overflows on both engines, after some rows.
        const QString overflowing = QStringLiteral(
            "SELECT ABS(CASE WHEN T_ID = 200 THEN -9223372036854775807 - 1 ELSE T_ID END) FROM TALL WHERE "
            "T_ID >= ?");
        // Runs keep raw pointers to these cursors. Holding each through unique_ptr keeps its
        // address fixed while the vector grows, and declaring them before the CursorRunsAhead
        // makes them outlive it.
        std::vector<std::unique_ptr<EngineRowCursor>> cursors;
        QList<CursorRunsAhead::Run> runs;
        for (int i = 0; i < statements.size(); ++i) {
            cursors.push_back(
                std::make_unique<EngineRowCursor>(connection(), i == failing ? overflowing : statements[i]));
            runs.append({cursors.back().get(), i == failing ? QVariantList{1} : params[i]});
        }
        // receive() comes once, before any cursor is stepped. The failing case wraps the whole
        // lambda, so the error may surface in receive() or while rows are read.
        const auto readAll = [&](CursorRunsAhead& ahead) {
            ahead.receive();
            QList<QList<qint64>> got;
            for (const auto& cursor : cursors)
                got.append(rowsOf(*cursor));
            return got;
        };

        CursorRunsAhead ahead(connection());
        ahead.send(runs);
        if (statementBetween)
            QCOMPARE(count(), 300);
        if (failing < 0) {
            QCOMPARE(readAll(ahead), expected);
        } else {
            QVERIFY_THROWS_EXCEPTION(db::DatabaseError, readAll(ahead));
            QVERIFY(!connection().messages().isEmpty());
        }
        QCOMPARE(count(), 300);

        // The cursors whose runs went through run ahead again.
        if (failing >= 0)
            runs.removeAt(failing);
        // Each parameter drops by one so that rows left over from the first round would show: 3
        // becomes 2, 299 becomes 298 and 1000 becomes 999.
        for (CursorRunsAhead::Run& run : runs)
            run.params = {run.params.first().toLongLong() - 1};
        ahead.send(runs);
        ahead.receive();
        const QList<QList<qint64>> again{{1, 2}, {2980, 2990, 3000}, {1149}};
        // i walks the original statements while r walks the runs that remain. With failing = 1, i
        // = 2 reads runs[1] and expects 1149.
        for (int i = 0, r = 0; i < statements.size(); ++i) {
            if (i == failing)
                continue;
            QCOMPARE(rowsOf(*runs[r++].cursor), again[i]);
        }
    }

    // Runs sent again before they are read, or never read, leave nothing behind on the link.
    void runsNotReadLeaveTheConnectionFree()
    {
        EngineRowCursor rows(connection(),
                             QStringLiteral("SELECT T_ID FROM TALL WHERE T_ID <= ? ORDER BY T_ID"));
        {
            CursorRunsAhead ahead(connection());
            ahead.send({{&rows, {5}}});
            // Replaces the run with parameter 5 before it was received; only ids 1 and 2 may come
            // back.
            ahead.send({{&rows, {2}}});
            ahead.receive();
            QCOMPARE(rowsOf(rows), (QList<qint64>{1, 2}));
            // Never received: the inner scope ends with this run outstanding, and the count and
            // the plain run below must still work.
            ahead.send({{&rows, {7}}});
        }
        QCOMPARE(count(), 300);
        rows.run({1});
        QCOMPARE(rowsOf(rows), QList<qint64>{1});
    }

    // The server's process ending while the runs are on their way is raised as the server gone, and the next
    // statement opens the link again.
    void aLinkLostUnderRunsAheadIsRaised()
    {
        if (database_->engine() != db::Engine::PostgreSQL)
            QSKIP("a link to a server");
        const int pid = connection()
                            .query(QStringLiteral("SELECT pg_backend_pid() AS P"))
                            .first(QStringLiteral("P"))
                            .toInt();
        // Sleeping for 30 seconds keeps the runs unfinished while the server process is ended.
        EngineRowCursor sleeping(connection(), QStringLiteral("SELECT 1 FROM pg_sleep(?)"));
        EngineRowCursor rows(connection(), QStringLiteral("SELECT T_ID FROM TALL WHERE T_ID <= ?"));
        CursorRunsAhead ahead(connection());
        ahead.send({{&sleeping, {30}}, {&rows, {2}}});
        // Needs a second connection, as the first is busy with the sleep. The 30000 is a timeout
        // in milliseconds: the call waits for the process to end and returns true only if it did,
        // so receive() cannot race the termination.
        QVERIFY(database_->connect()
                    ->query(QStringLiteral("SELECT pg_terminate_backend(?, 30000) AS T"), {pid})
                    .first(QStringLiteral("T"))
                    .toBool());
        try {
            ahead.receive();
            QFAIL("the lost link was not raised");
        } catch (const db::DatabaseError& error) {
            QCOMPARE(error.message(), db::DatabaseFault::serverGoneText());
        }
        // The run queued behind the sleep yields no rows either.
        QVERIFY(!rows.next());
        QCOMPARE(count(), 300);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestCursorRunsAhead)
#include "tst_cursorrunsahead.moc"
