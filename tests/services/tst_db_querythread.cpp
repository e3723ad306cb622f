/*
 * Runs one or two SQL statements through a TQueryThread against a small test table and checks what
 * the thread holds when it ends. The cases hand their statements to run(), which fills a thread,
 * starts it and waits until the end-of-thread handler has copied the results out; a case then
 * judges that copy. The table is written once and the cases only read it, so they need no order
 * among themselves.
 */
#include "frame/mainwindow/ThreadList.h"
#include "services/QueryThread.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"

#include <optional>
#include <QTest>

namespace {

// What the owner reads in its end-of-thread handler.
struct Outcome
{
    TQueryResult first;
    TQueryResult second;
    QStringList errors;
};

// Filled by position in the cases, so the order of the fields matters: both forms of the first
// statement, then both forms of the second.
struct Statements
{
    QString command;
    QStringList commands;
    QString command2;
    QStringList commands2;
};

std::optional<Outcome> run(const db::DataLink& link, const Statements& statements,
                           const QVariantList& params = {})
{
    TThreadList list;
    std::optional<Outcome> outcome;
    auto* thread = new TQueryThread(list);
    thread->SetPOSConnectionString(link);
    thread->Command = statements.command;
    thread->Commands = statements.commands;
    thread->Command2 = statements.command2;
    thread->Commands2 = statements.commands2;
    thread->Params = params;
    // Set before Resume(), so that even a thread that ends at once finds its handler. The thread
    // pointer is not used after this handler, which is why the results are copied out here.
    thread->SetOnTerminate([&outcome, thread](IWorkerThread&) {
        outcome = Outcome{thread->ReturnDataset(), thread->ReturnDataset2(), thread->ErrorList};
    });
    thread->Resume();
    // qWaitFor() keeps processing events while it polls, so a handler delivered through this
    // thread's event loop can still run. An empty optional tells the caller that the thread did
    // not end in time.
    if (!QTest::qWaitFor([&] { return outcome.has_value(); }, HangGuardMs))
        return std::nullopt;
    return outcome;
}

} // namespace

class TestDbQueryThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        db::Connection& c = database_.connection();
        c.exec(QStringLiteral("CREATE TABLE kunde (ku_id integer PRIMARY KEY, ku_navn varchar(40))"));
        c.exec(QStringLiteral("INSERT INTO kunde VALUES (1, 'Kari'), (2, 'Ola'), (3, 'Per')"));
    }

    void theStatementsThatRun_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("command2");
        QTest::addColumn<QStringList>("commands2");
        QTest::addColumn<int>("firstRows");
        QTest::addColumn<bool>("secondActive");
        QTest::addColumn<int>("secondRows");
        const QString all = QStringLiteral("SELECT ku_id, ku_navn FROM kunde ORDER BY ku_id");
        const QString none = QStringLiteral("SELECT ku_id, ku_navn FROM kunde WHERE ku_id < 0");
        QTest::newRow("one line") << all << QStringList() << QString() << QStringList() << 3 << false << 0;
        // The single line would find 0 rows; the two lines together find ids 2 and 3. They must be
        // joined with a separator, or "ku_navn" and "FROM" would run into one word.
        QTest::newRow("the lines win over the line")
            << none << QStringList{"SELECT ku_id, ku_navn", "FROM kunde WHERE ku_id > 1"} << QString()
            << QStringList() << 2 << false << 0;
        // The first statement finds no rows and must still be Active: the flag tells that a
        // statement ran, not that it found something.
        QTest::newRow("second statement") << none << QStringList() << all << QStringList() << 0 << true << 3;
        QTest::newRow("second statement of blanks and line breaks is not run")
            << all << QStringList() << QString() << QStringList{"  ", "\r\n", "\t"} << 3 << false << 0;
    }
    void theStatementsThatRun()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, commands);
        QFETCH(QString, command2);
        QFETCH(QStringList, commands2);
        QFETCH(int, firstRows);
        QFETCH(bool, secondActive);
        QFETCH(int, secondRows);
        const std::optional<Outcome> outcome =
            run(database_.dataLink(), {command, commands, command2, commands2});
        QVERIFY(outcome);
        QCOMPARE(outcome->errors, QStringList());
        QVERIFY(outcome->first.Active);
        QCOMPARE(outcome->first.Rows.size(), firstRows);
        // The column was created in lower case, so the lookup must ignore case. It must also work
        // on a result without rows.
        QCOMPARE(outcome->first.Rows.columnIndex(QStringLiteral("KU_NAVN")), 1);
        QCOMPARE(outcome->second.Active, secondActive);
        QCOMPARE(outcome->second.Rows.size(), secondRows);
    }

    // A value typed by the user travels as a parameter of both statements, never as text of them.
    void parametersAreBoundToBothStatements()
    {
        // Pasted in as text, the value would make the first condition true for all 3 rows; bound,
        // it is a name nobody has, giving 0 rows there and 3 in the second. One value serves both
        // statements, so the list is not split between them.
        const std::optional<Outcome> outcome =
            run(database_.dataLink(),
                {QStringLiteral("SELECT ku_id FROM kunde WHERE ku_navn = ?"),
                 {},
                 QStringLiteral("SELECT count(*) AS n FROM kunde WHERE ku_navn <> ?"),
                 {}},
                {QStringLiteral("Ola' OR '1'='1")});
        QVERIFY(outcome);
        QCOMPARE(outcome->errors, QStringList());
        QCOMPARE(outcome->first.Rows.size(), 0);
        QCOMPARE(outcome->second.Rows.value(0, QStringLiteral("n")).toInt(), 3);
    }

    void aFailedSecondStatementKeepsTheFirst()
    {
        const std::optional<Outcome> outcome = run(
            database_.dataLink(),
            {QStringLiteral("SELECT ku_id FROM kunde"), {}, QStringLiteral("SELECT * FROM finnes_ikke"), {}});
        QVERIFY(outcome);
        QCOMPARE(outcome->errors.size(), 1);
        QVERIFY(outcome->first.Active);
        QCOMPARE(outcome->first.Rows.size(), 3);
        QVERIFY(!outcome->second.Active);
        QCOMPARE(outcome->second.Rows.size(), 0);
    }

    void aDatabaseThatCannotBeReachedIsOneLine()
    {
        // A copy, so the shared database's own link stays as it is. SQLite can create a missing
        // file but not a missing folder, so it is the folder that makes the path fail.
        db::DataLink wrong = database_.dataLink();
        if (wrong.engine() == db::Engine::SQLite)
            wrong.setValue(QStringLiteral("Data Source"),
                           database_.folder() + QStringLiteral("/mangler/ingen.db"));
        else
            wrong.setValue(QStringLiteral("Initial Catalog"), QStringLiteral("finnes_ikke_i_klyngen"));
        const std::optional<Outcome> outcome = run(wrong, {QStringLiteral("SELECT 1"), {}, QString(), {}});
        QVERIFY(outcome);
        QCOMPARE(outcome->errors.size(), 1);
        QVERIFY(!outcome->errors.first().isEmpty());
        QVERIFY(!outcome->first.Active);
    }

private:
    TestDatabase database_;
};

LUMORA_TEST_MAIN(TestDbQueryThread)
#include "tst_db_querythread.moc"
