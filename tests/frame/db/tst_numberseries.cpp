/*
 * Checks how numbers are handed out from the LEDIGID table, where each series has a row holding
 * its next free number. Qt Test runs init before each test function and each data row and cleanup
 * after it, so every case starts on a fresh database with no series stored. A case usually stores
 * a number, draws through GetID, GetIDs or DrawAhead, and then reads the row back with nextFree,
 * which takes nothing. Where a second party matters, the case opens another connection to the same
 * database. The cases ending in _data feed rows to the function of the same name without that
 * ending.
 */
#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/db/ScriptRunner.h"
#include "frame/db/ScriptSource.h"
#include "frame/log/Logger.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"

#include <limits>
#include <QSet>
#include <QTest>
#include <thread>

class TestNumberSeries : public QObject
{
    Q_OBJECT

private:
    // Declared before series_, which works on this database's connection, so default destruction
    // also ends series_ first.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::NumberSeries> series_;

    db::Connection& connection() { return database_->connection(); }

    // The largest value LEDIGID's int column holds: PostgreSQL's 32-bit integer, SQLite's 64-bit one.
    qint64 columnEnd() const
    {
        return database_->engine() == db::Engine::PostgreSQL ? std::numeric_limits<qint32>::max()
                                                             : std::numeric_limits<qint64>::max();
    }

    // The column's last value is never handed out: after end - 1 is drawn the row must hold end,
    // and that stored value means the series is used up. A refused draw must leave it there. In Qt
    // Test's usual mode a failed check returns from this helper only, so the calling test runs on,
    // marked as failed.
    void expectAtItsEnd(const QString& name)
    {
        try {
            series_->GetID(name);
            QFAIL("a number past the column's end");
        } catch (const Exception& error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Nummerserien %1 er brukt opp. Kontakt kundeservice.").arg(name));
        }
        QCOMPARE(series_->nextFree(name), columnEnd());
    }

private Q_SLOTS:
    void init()
    {
        database_ = std::make_unique<TestDatabase>();
        series_ = std::make_unique<db::NumberSeries>(connection());
        // The dialect's prerequisites have to be in place before the script that creates the
        // tables runs.
        for (const QString& statement : connection().dialect().schemaPrerequisites())
            connection().execBatch(statement);
        const db::ResourceScriptSource shipped;
        TLogger logger;
        db::ScriptRunner runner(connection(), shipped, logger, [](const QString&) { return 0; });
        runner.ExecuteScriptResource(QStringLiteral("dbupgrade1_0_1_X"));
    }
    void cleanup()
    {
        // The series goes first, as it must not outlive the connection it was built on.
        series_.reset();
        database_.reset();
    }

    // The stored value is the next number to hand out, not the last one used: with 41 stored, the
    // draws give 41 and 42 and leave 43.
    void numbersFollowEachOtherFromTheStoredOne()
    {
        series_->SetNumberSeries(QStringLiteral("OL_ID"), 41);
        QCOMPARE(series_->GetID(QStringLiteral("OL_ID")), 41);
        QCOMPARE(series_->GetID(QStringLiteral("OL_ID")), 42);
        QCOMPARE(series_->nextFree(QStringLiteral("OL_ID")), 43);
    }

    // A series without a row reads as 0, and reading does not create it; the first draw creates
    // the row and returns 1.
    void newSeriesStartsAtOneAndNamesIgnoreCase()
    {
        QCOMPARE(series_->nextFree(QStringLiteral("Si_Id")), 0);
        QCOMPARE(series_->GetID(QStringLiteral("Si_Id")), 1);
        QCOMPARE(series_->GetID(QStringLiteral("SI_ID")), 2);
        // Counts the whole table, so 1 shows that both spellings share a row and that nothing else
        // was stored.
        QCOMPARE(connection()
                     .query(QStringLiteral("SELECT COUNT(*) AS N FROM LEDIGID"))
                     .first(QStringLiteral("N"))
                     .toInt(),
                 1);
    }

    // GetID takes part in the caller's open transaction, so a rollback undoes the step from 100 to
    // 101 and 100 comes out again. Once committed, the next draw gives 101.
    void rolledBackNumberIsHandedOutAgainAndCommittedOneNever()
    {
        series_->SetNumberSeries(QStringLiteral("OR_ID"), 100);
        connection().beginTransaction();
        QCOMPARE(series_->GetID(QStringLiteral("OR_ID")), 100);
        connection().rollback();
        connection().beginTransaction();
        QCOMPARE(series_->GetID(QStringLiteral("OR_ID")), 100);
        connection().commit();
        QCOMPARE(series_->GetID(QStringLiteral("OR_ID")), 101);
    }

    void eightThreadsGetDistinctNumbers()
    {
        // The whole run stays well inside SQLite's busy timeout: its waiting writers are not served in turn,
        // so in a longer run one of them could wait past it on a loaded machine. The threads' commits do not
        // wait for the disk, which has no part in handing out distinct numbers and, shared with other work,
        // could stretch the run past that timeout on its own.
        constexpr int threads = 8;
        constexpr int perThread = 100;
        // Sized before the threads start, and each thread appends only to its own inner vector, so
        // no lock is needed.
        std::vector<std::vector<qint64>> taken(threads);
        std::atomic<int> failures{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            // t is captured by value because the loop goes on changing it; the references stay
            // valid since every thread is joined before the function returns.
            workers.emplace_back([&, t] {
                // An exception leaving a thread would end the whole process, so it is logged and
                // counted here and judged on the main thread.
                try {
                    // Each thread has its own connection, since transactions belong to a
                    // connection. BT_ID has no row yet, so the threads also compete to create it.
                    auto own = database_->connect();
                    if (own->engine() == db::Engine::SQLite)
                        own->exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
                    db::NumberSeries series(*own);
                    for (int i = 0; i < perThread; ++i) {
                        // Half of them inside a transaction of the caller's.
                        if (i % 2 == 0) {
                            db::Transaction transaction(*own);
                            taken[t].push_back(series.GetID(QStringLiteral("BT_ID")));
                            transaction.commit();
                        } else {
                            taken[t].push_back(series.GetID(QStringLiteral("BT_ID")));
                        }
                    }
                } catch (const std::exception& error) {
                    qWarning("%s", error.what());
                    ++failures;
                }
            });
        }
        // Joining comes before any reading of taken or failures, which makes the threads' writes
        // visible here.
        for (std::thread& worker : workers)
            worker.join();
        QCOMPARE(failures.load(), 0);
        QSet<qint64> distinct;
        for (const auto& numbers : taken)
            for (qint64 number : numbers)
                distinct.insert(number);
        // 800 different values rule out duplicates; with a lowest of 1 and a highest of 800 they
        // rule out gaps too.
        QCOMPARE(distinct.size(), threads * perThread);
        QCOMPARE(*std::min_element(distinct.begin(), distinct.end()), 1);
        QCOMPARE(*std::max_element(distinct.begin(), distinct.end()), threads * perThread);
    }

    // Each row asks for a block of three. With 3 below the end it takes end - 3 to end - 1 and
    // leaves end stored; with 2 below, the row would have to hold end + 1, so the draw is refused.
    void aBlockIsTakenWholeUpToTheColumnsEnd_data()
    {
        QTest::addColumn<qint64>("belowEnd"); // of the stored next free number
        QTest::addColumn<bool>("ahead");
        QTest::newRow("fits exactly") << qint64(3) << false;
        QTest::newRow("fits exactly, drawn ahead") << qint64(3) << true;
        QTest::newRow("one short") << qint64(2) << false;
        QTest::newRow("one short, drawn ahead") << qint64(2) << true;
    }
    void aBlockIsTakenWholeUpToTheColumnsEnd()
    {
        QFETCH(qint64, belowEnd);
        QFETCH(bool, ahead);
        const QString journal = QStringLiteral("LO_ID");
        series_->SetNumberSeries(journal, columnEnd() - belowEnd);
        // Both calls return the first number of the block and must obey the same limit, so one
        // body serves both.
        const auto draw = [&] {
            return ahead ? series_->DrawAhead(journal, 3) : series_->GetIDs(journal, 3);
        };
        if (belowEnd >= 3) {
            QCOMPARE(draw(), columnEnd() - 3);
            QCOMPARE(series_->nextFree(journal), columnEnd());
            return;
        }
        try {
            draw();
            QFAIL("a block past the column's end");
        } catch (const Exception& error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Nummerserien %1 er brukt opp. Kontakt kundeservice.").arg(journal));
        }
        // No part of a refused block is taken, and the refusal leaves no transaction open on the
        // connection.
        QCOMPARE(series_->nextFree(journal), columnEnd() - belowEnd);
        QVERIFY(!connection().inTransaction());
    }

    // Outside a transaction DrawAhead commits by itself: 50 and 51 are gone whatever the caller
    // later rolls back, and another connection gets 52. SQLite reports its full synchronous level
    // as 2.
    void numbersDrawnAheadStayTakenWhenTheCallersTransactionRollsBack()
    {
        series_->SetNumberSeries(QStringLiteral("LO_ID"), 50);
        QCOMPARE(series_->DrawAhead(QStringLiteral("LO_ID"), 2), 50);
        QVERIFY(!connection().inTransaction());
        connection().beginTransaction();
        connection().rollback();
        auto other = database_->connect();
        QCOMPARE(db::NumberSeries(*other).GetID(QStringLiteral("LO_ID")), 52);
        // The connection's own commits wait for the disk again.
        if (database_->engine() == db::Engine::SQLite)
            QCOMPARE(connection().query(QStringLiteral("PRAGMA synchronous")).value(0, 0).toInt(), 2);
        else
            QCOMPARE(connection().query(QStringLiteral("SHOW synchronous_commit")).value(0, 0).toString(),
                     QStringLiteral("on"));

        // Inside an open transaction they are the transaction's.
        connection().beginTransaction();
        // The other connection took 52, so this draw starts at 53, and the rollback makes 53 the
        // next free number again.
        QCOMPARE(series_->DrawAhead(QStringLiteral("LO_ID"), 2), 53);
        connection().rollback();
        QCOMPARE(series_->nextFree(QStringLiteral("LO_ID")), 53);
    }

    void numbersAreGivenBackOnlyWhenNoneWasDrawnAfterThem_data()
    {
        QTest::addColumn<bool>("drawnAfter");
        QTest::addColumn<qint64>("next");
        QTest::newRow("none drawn after") << false << qint64(70);
        QTest::newRow("one drawn after") << true << qint64(73);
    }
    // Drawing two from 70 leaves 72 stored. If it is still 72, giving back returns the row to 70.
    // If another connection has drawn 72, the row holds 73 and must stay there, or 72 would be
    // handed out twice.
    void numbersAreGivenBackOnlyWhenNoneWasDrawnAfterThem()
    {
        QFETCH(bool, drawnAfter);
        QFETCH(qint64, next);
        series_->SetNumberSeries(QStringLiteral("LO_ID"), 70);
        const qint64 first = series_->DrawAhead(QStringLiteral("LO_ID"), 2);
        if (drawnAfter)
            db::NumberSeries(*database_->connect()).GetID(QStringLiteral("LO_ID"));
        series_->GiveBack(QStringLiteral("LO_ID"), first, 2);
        QCOMPARE(series_->nextFree(QStringLiteral("LO_ID")), next);
    }

    // The first draw takes 1 and 2 and commits, so the transaction opened afterwards holds no lock
    // on the LO_ID row, although it has an uncommitted row in the same table.
    void aTransactionThatDrewAheadDoesNotHoldTheSeries()
    {
        if (database_->engine() == db::Engine::SQLite)
            QSKIP("SQLite's writer holds the whole database for its transaction");
        series_->DrawAhead(QStringLiteral("LO_ID"), 2);
        connection().beginTransaction();
        connection().exec(
            QStringLiteral("INSERT INTO LEDIGID (LI_ATTRIBUTT, LI_NESTELEDIGEID) VALUES ('X', 1)"));
        auto other = database_->connect();
        // The commit comes later on this same thread, so a draw that had to wait would hang
        // forever; the timeout turns that into an error.
        other->exec(QStringLiteral("SET lock_timeout = '2s'"));
        QCOMPARE(db::NumberSeries(*other).DrawAhead(QStringLiteral("LO_ID"), 2), 3);
        connection().commit();
    }

    // Drafts must stand at least 1,000,000 and cancelled receipts at least 10,000,000 above the
    // orders' next free number. A series that is too low is raised to that distance, as 1000499
    // becomes 1000500 for orders at 500, but one further ahead, such as 5000500, is not lowered.
    void receiptSeriesAreKeptApart_data()
    {
        QTest::addColumn<int>("orders");
        QTest::addColumn<int>("drafts");
        QTest::addColumn<int>("cancelled");
        QTest::addColumn<int>("expectedDrafts");
        QTest::addColumn<int>("expectedCancelled");
        QTest::newRow("new database") << 0 << 0 << 0 << 1000000 << 10000000;
        QTest::newRow("drafts missing") << 500 << 0 << 0 << 1000500 << 10000500;
        QTest::newRow("draft far ahead") << 500 << 5000500 << 0 << 5000500 << 10000500;
        QTest::newRow("exactly at the distance") << 500 << 1000500 << 10000500 << 1000500 << 10000500;
        QTest::newRow("one short") << 500 << 1000499 << 10000499 << 1000500 << 10000500;
    }

    void receiptSeriesAreKeptApart()
    {
        QFETCH(int, orders);
        QFETCH(int, drafts);
        QFETCH(int, cancelled);
        QFETCH(int, expectedDrafts);
        QFETCH(int, expectedCancelled);
        // Zero means the series gets no row at all, which nextFree also reports as 0.
        if (orders)
            series_->SetNumberSeries(QStringLiteral("OR_ID"), orders);
        if (drafts)
            series_->SetNumberSeries(QStringLiteral("OR_ID_DRAFT"), drafts);
        if (cancelled)
            series_->SetNumberSeries(QStringLiteral("OR_ID_CANCELLED"), cancelled);
        series_->EnsureOrderNumberSeries();
        QCOMPARE(series_->nextFree(QStringLiteral("OR_ID_DRAFT")), expectedDrafts);
        QCOMPARE(series_->nextFree(QStringLiteral("OR_ID_CANCELLED")), expectedCancelled);
        // The orders' own series is only read as the base and must not move.
        QCOMPARE(series_->nextFree(QStringLiteral("OR_ID")), orders);
    }

    void seriesRefusesAtItsColumnsEnd_data()
    {
        QTest::addColumn<qint64>("belowEnd"); // of the stored next free number
        QTest::newRow("the end minus one") << qint64(1);
        QTest::newRow("the end") << qint64(0);
    }
    void seriesRefusesAtItsColumnsEnd()
    {
        QFETCH(qint64, belowEnd);
        const QString draft = QStringLiteral("OR_ID_DRAFT");
        series_->SetNumberSeries(draft, columnEnd() - belowEnd);
        // SetNumberSeries reports a failure in the connection's messages instead of throwing, so
        // an empty list shows that the value near the end was really stored.
        QCOMPARE(connection().messages(), QStringList());
        // The inner scope ends this transaction before the next one begins on the same connection.
        if (belowEnd > 0) {
            db::Transaction transaction(connection());
            QCOMPARE(series_->GetID(draft), columnEnd() - 1);
            transaction.commit();
        }
        // Refused inside the caller's transaction too, and that transaction still commits.
        db::Transaction transaction(connection());
        expectAtItsEnd(draft);
        // In PostgreSQL a failed statement makes the rest of its transaction unusable, so this
        // draw from a new series shows that the refusal did not come from one.
        QCOMPARE(series_->GetID(QStringLiteral("OL_ID")), 1);
        transaction.commit();
        expectAtItsEnd(draft);
    }

    // Distances are counted down from the column's end. Orders 10000001 below it put drafts
    // 9000001 below and cancelled 1 below. At 9999999 below, cancelled would land one past the
    // end, so it is held at the end, where it refuses to draw.
    void receiptSeriesStandAtTheEndWhenTheDistancePassesIt_data()
    {
        QTest::addColumn<qint64>("ordersBelowEnd");
        QTest::addColumn<qint64>("draftsBelowEnd");
        QTest::addColumn<qint64>("cancelledBelowEnd");
        QTest::newRow("both fit") << qint64(10000001) << qint64(9000001) << qint64(1);
        QTest::newRow("cancelled exactly at the end") << qint64(10000000) << qint64(9000000) << qint64(0);
        QTest::newRow("cancelled one past the end") << qint64(9999999) << qint64(8999999) << qint64(0);
        QTest::newRow("drafts one past the end") << qint64(999999) << qint64(0) << qint64(0);
        QTest::newRow("orders at the end") << qint64(0) << qint64(0) << qint64(0);
    }
    void receiptSeriesStandAtTheEndWhenTheDistancePassesIt()
    {
        QFETCH(qint64, ordersBelowEnd);
        QFETCH(qint64, draftsBelowEnd);
        QFETCH(qint64, cancelledBelowEnd);
        series_->SetNumberSeries(QStringLiteral("OR_ID"), columnEnd() - ordersBelowEnd);
        series_->EnsureOrderNumberSeries();
        QCOMPARE(connection().messages(), QStringList());
        QCOMPARE(series_->nextFree(QStringLiteral("OR_ID_DRAFT")), columnEnd() - draftsBelowEnd);
        QCOMPARE(series_->nextFree(QStringLiteral("OR_ID_CANCELLED")), columnEnd() - cancelledBelowEnd);
        if (cancelledBelowEnd == 0)
            expectAtItsEnd(QStringLiteral("OR_ID_CANCELLED"));
    }

    // With the table gone the write must fail; the call returns normally and leaves exactly one
    // message.
    void setNumberSeriesReportsInsteadOfRaising()
    {
        connection().execBatch(QStringLiteral("DROP TABLE LEDIGID"));
        series_->SetNumberSeries(QStringLiteral("OR_ID"), 5);
        QCOMPARE(connection().messages().size(), 1);
    }

    // The flag is read anew on each call: the same object accepts the new database, then refuses
    // once the flag is 0, unless the argument is true.
    void unsynchronisedSeriesStopTheStartUnlessIgnored()
    {
        series_->CheckSynchronised(false);
        connection().exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_NUMMERSERIER_SYNKRONISERT = 0"));
        series_->CheckSynchronised(true);
        try {
            series_->CheckSynchronised(false);
            QFAIL("no error");
        } catch (const Exception& error) {
            QCOMPARE(
                error.message(),
                QStringLiteral("Nummerseriene er ikke synkronisert med Lumora. Programmet kan ikke starte!"));
        }
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included here, after
// the class.
LUMORA_GUILESS_TEST_MAIN(TestNumberSeries)
#include "tst_numberseries.moc"
