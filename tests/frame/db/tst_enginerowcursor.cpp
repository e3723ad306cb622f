/*
 * Checks that a cursor over the engine's own rows agrees with Connection::query, and that the
 * connection stays usable whichever way the reading ends. A cursor is built from a connection and
 * a statement, run with its values, and stepped with next before a column is read; run may be
 * called again with new values. Several tests use both ways of delivery, the whole result at once
 * and rows as they are sent. Every test starts with a new TestDatabase from init and makes the
 * tables it needs. After an abandoned or failed read, an ordinary statement on the same connection
 * shows that nothing blocks it.
 */
#include "frame/db/Connection.h"
#include "frame/db/EngineRowCursor.h"
#include "frame/db/SqlDialect.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"

#include <limits>
#include <optional>
#include <QDateTime>
#include <QTest>
#include <QVariant>

using db::Connection;
using db::EngineRowCursor;

// Lets a delivery be a column in the test tables.
Q_DECLARE_METATYPE(db::EngineRowCursor::Delivery)

// A row read straight from the engine gives what the same query's rows give, so readers may use either.
class TestEngineRowCursor : public QObject
{
    Q_OBJECT

private:
    // Made anew before each test and each data row, so tables with the same name in different
    // tests do not clash. A reference from connection() is good only until cleanup.
    std::unique_ptr<TestDatabase> database_;

    Connection& connection() { return database_->connection(); }

    // Leaves a table with one row, V_ID 1, whose column V has the wanted type. The dialect may
    // have its own type for a name such as MONEY; where it gives none, value_or puts the name into
    // the SQL as it stands. On PostgreSQL the citext extension has to exist before a column can
    // use that type. The value is bound and not written into the SQL, so a null and text with
    // special characters need no quoting.
    void storeOne(const QString& typeName, const QVariant& stored)
    {
        const db::SqlDialect& dialect = connection().dialect();
        if (dialect.engine() == db::Engine::PostgreSQL)
            connection().execBatch(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        connection().exec(QStringLiteral("DROP TABLE IF EXISTS VERDI"));
        connection().exec(QStringLiteral("CREATE TABLE VERDI (V_ID INTEGER NOT NULL, V %1)")
                              .arg(dialect.placeholder(typeName).value_or(typeName)));
        connection().exec(QStringLiteral("INSERT INTO VERDI (V_ID, V) VALUES (1, ?)"), {stored});
    }

private Q_SLOTS:
    void init() { database_ = std::make_unique<TestDatabase>(); }
    void cleanup() { database_.reset(); }

    // Crosses the two deliveries with fifteen values, which gives thirty rows.
    void valueIsTheQuerysValue_data()
    {
        QTest::addColumn<EngineRowCursor::Delivery>("delivery");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QVariant>("stored");
        const QList<std::pair<EngineRowCursor::Delivery, const char*>> deliveries{
            {EngineRowCursor::Delivery::WholeResult, "whole result"},
            {EngineRowCursor::Delivery::AsSent, "as sent"}};
        for (const auto& [delivery, deliveryName] : deliveries) {
            // Fills the delivery column and leaves the other two to the caller. The delivery's
            // name goes into the row name, as in "as sent: text", so that the two runs of a value
            // can be told apart in the log.
            const auto row = [&, deliveryName = deliveryName](const char* name) -> QTestData& {
                return QTest::addRow("%s: %s", deliveryName, name) << delivery;
            };
            row("whole number") << "INTEGER" << QVariant(42);
            // A detour through a 32-bit number or a double would not keep this value exactly.
            row("largest whole number") << "BIGINT" << QVariant(std::numeric_limits<qint64>::max());
            row("negative whole number") << "INTEGER" << QVariant(-7);
            row("whole amount") << "MONEY" << QVariant(QStringLiteral("10.00"));
            // Four decimals with a closing zero and a minus sign, to catch a lost digit or a lost
            // sign.
            row("amount to the fourth decimal") << "MONEY" << QVariant(QStringLiteral("-9.9950"));
            row("whole float") << "FLOAT" << QVariant(25.0);
            row("float half") << "FLOAT" << QVariant(12.5);
            row("float with no exact form") << "FLOAT" << QVariant(0.333);
            row("text") << "varchar(20)" << QVariant(QStringLiteral("Kaffe 1"));
            row("text beyond ascii") << "varchar(20)" << QVariant(QStringLiteral("blåbær €"));
            row("case-insensitive text") << "CITEXT" << QVariant(QStringLiteral("æ&1"));
            // Must stay an empty text and not turn into a null, which the rows with an empty
            // QVariant stand for.
            row("empty text") << "varchar(20)" << QVariant(QString(""));
            row("truth value") << "BIT" << QVariant(1);
            row("null amount") << "MONEY" << QVariant();
            row("null text") << "varchar(20)" << QVariant();
        }
    }
    void valueIsTheQuerysValue()
    {
        QFETCH(EngineRowCursor::Delivery, delivery);
        QFETCH(QString, typeName);
        QFETCH(QVariant, stored);
        storeOne(typeName, stored);
        const QString sql = QStringLiteral("SELECT V_ID, V FROM VERDI WHERE V_ID = ?");
        // The ordinary query is the yardstick, not the stored value, because an engine may hand
        // back another type than the one bound.
        const QVariant expected = connection().query(sql, {1}).value(0, 1);

        EngineRowCursor stream(connection(), sql, delivery);
        stream.run({1});
        QVERIFY(stream.next());
        // The column is found by name without regard to case: "v" finds V, at index 1 after V_ID.
        const int column = stream.columnIndex(QStringLiteral("v"));
        QCOMPARE(column, 1);
        QCOMPARE(stream.isNull(column), expected.isNull());
        const QVariant given = stream.value(column);
        QCOMPARE(given.isNull(), expected.isNull());
        if (!expected.isNull()) {
            // Types are compared first, because QVariant may call an int and a qint64 of the same
            // number equal.
            QCOMPARE(given.typeId(), expected.typeId());
            QCOMPARE(given, expected);
            if (expected.typeId() == QMetaType::QString)
                QCOMPARE(stream.text(column), expected.toString());
        }
        // The condition picks a single row, so a second one would mean that a row was repeated.
        QVERIFY(!stream.next());
    }

    void dateTimeIsTheQuerysDateTime_data()
    {
        QTest::addColumn<QDateTime>("stored");
        QTest::newRow("whole second") << QDateTime(QDate(2025, 3, 5), QTime(8, 0));
        QTest::newRow("half a second") << QDateTime(QDate(2025, 3, 5), QTime(23, 59, 59, 500));
        // Rounding to whole seconds would push this moment into the next year.
        QTest::newRow("last millisecond of the year")
            << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 999));
    }
    void dateTimeIsTheQuerysDateTime()
    {
        QFETCH(QDateTime, stored);
        storeOne(QStringLiteral("DATETIME"), stored);
        const QString sql = QStringLiteral("SELECT V FROM VERDI");
        EngineRowCursor stream(connection(), sql);
        stream.run({});
        QVERIFY(stream.next());
        QCOMPARE(stream.dateTime(0), connection().query(sql).dateTime(0, QStringLiteral("V")));
        // Agreement with the query is not enough, since both could lose the milliseconds in the
        // same way.
        QCOMPARE(stream.dateTime(0), stored);
    }

    // The export reads several kinds of rows in step on one connection, each run again per batch.
    void streamsOpenTogetherRunAgainWithNewValues()
    {
        connection().exec(QStringLiteral("CREATE TABLE TALL (T_ID INTEGER NOT NULL PRIMARY KEY)"));
        for (int id = 1; id <= 6; ++id)
            connection().exec(QStringLiteral("INSERT INTO TALL (T_ID) VALUES (?)"), {id});
        const QString sql = QStringLiteral("SELECT T_ID FROM TALL WHERE T_ID BETWEEN ? AND ? ORDER BY T_ID");
        // Both cursors share one connection and one SQL text, so each has to keep its own bound
        // values and its own position.
        EngineRowCursor low(connection(), sql);
        EngineRowCursor high(connection(), sql);
        // With first at 1, low gives 1 and 2 while high gives 2 and 3, read in turn as 1, 2, 2, 3.
        // With first at 4 the same cursors give 4, 5, 5, 6.
        for (int first : {1, 4}) {
            low.run({first, first + 1});
            high.run({first + 1, first + 2});
            QList<qint64> read;
            while (low.next()) {
                QVERIFY(high.next());
                read << low.integer(0) << high.integer(0);
            }
            // Both ranges hold two rows, so high must end where low did.
            QVERIFY(!high.next());
            QCOMPARE(read, (QList<qint64>{first, first + 1, first + 1, first + 2}));
        }
        // Nothing is left open that would stop a write.
        connection().exec(QStringLiteral("DELETE FROM TALL WHERE T_ID = 6"));
        // Six rows were stored and one deleted, so five remain.
        QCOMPARE(connection().query(QStringLiteral("SELECT COUNT(*) FROM TALL")).value(0, 0).toInt(), 5);
    }

    // The report's reads: numbers as the engine computes with them, and a null apart from a zero.
    void numbersAndNullsAsTheRowHoldsThem()
    {
        connection().exec("CREATE TABLE STREAMED (S_ID bigint NOT NULL, S_NAVN varchar(20), S_ANTALL "
                          "double precision, S_PRIS numeric(18,4))");
        // The second row is null in every column that allows it. The third has an id too large for
        // 32 bits, and a real zero in the column where the second has a null.
        connection().exec("INSERT INTO STREAMED (S_ID, S_NAVN, S_ANTALL, S_PRIS) VALUES (1, 'Brød', -1.5, "
                          "12.3456), (2, NULL, NULL, NULL), (9000000000, 'Øl', 0.1, 0)");
        EngineRowCursor row(
            connection(),
            QStringLiteral("SELECT S_ID, S_NAVN, S_ANTALL, S_PRIS FROM STREAMED ORDER BY S_ID"));
        row.run({});
        QVERIFY(row.next());
        QCOMPARE(row.integer(0), 1);
        QCOMPARE(row.text(1), QStringLiteral("Brød"));
        QCOMPARE(row.real(2), -1.5);
        QCOMPARE(row.realOrNull(3), std::optional<double>(12.3456));
        QVERIFY(row.next());
        // Starts at column 1, since S_ID cannot be null.
        for (int column = 1; column < 4; ++column)
            QVERIFY(row.isNull(column));
        QCOMPARE(row.realOrNull(2), std::nullopt);
        QCOMPARE(row.integerOrNull(3), std::nullopt);
        QVERIFY(row.next());
        QCOMPARE(row.integerOrNull(0), std::optional<qint64>(Q_INT64_C(9000000000)));
        QCOMPARE(row.real(2), 0.1);
        // A stored zero comes back as a value, while the null in the row before came back as
        // nullopt.
        QCOMPARE(row.realOrNull(3), std::optional<double>(0.0));
        QVERIFY(!row.next());
    }

    // The report's large reads take their rows as the server sends them; every row comes, in order, and the
    // connection is free for the next statement however the reading ends.
    void rowsAsSentComeWholeAndLeaveTheConnectionFree()
    {
        connection().exec(QStringLiteral("CREATE TABLE TALL (T_ID INTEGER NOT NULL PRIMARY KEY)"));
        // The recursive part adds one while i is below 2500, so a single statement stores the
        // numbers 1 to 2500.
        connection().exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < 2500) INSERT INTO TALL (T_ID) SELECT i FROM n"));
        // Runs an ordinary query on the cursor's own connection, so a right count also shows that
        // the connection is free.
        const auto count = [&] {
            return connection().query(QStringLiteral("SELECT COUNT(*) FROM TALL")).value(0, 0).toInt();
        };
        EngineRowCursor rows(connection(),
                             QStringLiteral("SELECT T_ID FROM TALL WHERE T_ID > ? ORDER BY T_ID"),
                             EngineRowCursor::Delivery::AsSent);
        rows.run({0});
        // The columns can be asked for after run, before any row has been fetched.
        QCOMPARE(rows.columnIndex(QStringLiteral("t_id")), 0);
        qint64 expected = 0;
        // The ids have no gaps and come sorted, so one counter catches a missing, repeated or
        // misplaced row.
        while (rows.next())
            QCOMPARE(rows.integer(0), ++expected);
        QCOMPARE(expected, 2500);
        // Asking again after the end gives false once more and does not restart the reading.
        QVERIFY(!rows.next());
        QCOMPARE(count(), 2500);

        // No rows: the columns are known all the same.
        rows.run({2500});
        // No id is above 2500, so the names cannot have come from a row.
        QCOMPARE(rows.columnIndex(QStringLiteral("T_ID")), 0);
        QVERIFY(!rows.next());

        // Left after a few rows, by running again and by going out of scope.
        rows.run({0});
        QVERIFY(rows.next() && rows.next());
        // The earlier run still has nearly all its rows to come. They must be dropped, or the next
        // row read would be 3 and not 2499.
        rows.run({2498});
        QVERIFY(rows.next());
        QCOMPARE(rows.integer(0), 2499);
        {
            // The block ends the cursor's life after one row, so its destructor has to deal with
            // the rows not yet read.
            EngineRowCursor left(connection(), QStringLiteral("SELECT T_ID FROM TALL"),
                                 EngineRowCursor::Delivery::AsSent);
            left.run({});
            QVERIFY(left.next());
        }
        // Besides the cursor just destroyed, rows is still alive and has not fetched 2500 yet;
        // neither may hold up the DELETE or the count after it.
        connection().exec(QStringLiteral("DELETE FROM TALL WHERE T_ID > 2000"));
        QCOMPARE(count(), 2000);
    }

    // A statement that fails after its first rows have come is raised, and the connection goes on.
    void aStatementFailingAmidItsRowsIsRaised_data()
    {
        QTest::addColumn<EngineRowCursor::Delivery>("delivery");
        QTest::newRow("whole result") << EngineRowCursor::Delivery::WholeResult;
        QTest::newRow("as sent") << EngineRowCursor::Delivery::AsSent;
    }
    void aStatementFailingAmidItsRowsIsRaised()
    {
        QFETCH(EngineRowCursor::Delivery, delivery);
        connection().exec(QStringLiteral("CREATE TABLE TALL (T_ID INTEGER NOT NULL PRIMARY KEY)"));
        connection().exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < 300) INSERT INTO TALL (T_ID) SELECT i FROM n"));
        // The absolute value of the smallest whole number overflows on both engines.
        EngineRowCursor rows(
            connection(),
            QStringLiteral("SELECT ABS(CASE WHEN T_ID = 200 THEN -9223372036854775807 - 1 ELSE "
                           "T_ID END) FROM TALL"),
            delivery);
        // The error may surface in run or in a later next, depending on when the engine reaches
        // the row with 200, so both stand inside the check. The empty loop is there to draw the
        // rows out.
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, {
            rows.run({});
            while (rows.next())
                ;
        });
        // The failed read has changed nothing, and the connection takes a new statement without
        // being opened again.
        QCOMPARE(connection().query(QStringLiteral("SELECT COUNT(*) FROM TALL")).value(0, 0).toInt(), 300);
    }

    void aRefusedStatementIsRaisedAndTheConnectionGoesOn_data()
    {
        // Borrows the two delivery rows, as Qt looks for a _data function under this test's own
        // name.
        aStatementFailingAmidItsRowsIsRaised_data();
    }
    void aRefusedStatementIsRaisedAndTheConnectionGoesOn()
    {
        QFETCH(EngineRowCursor::Delivery, delivery);
        // The table does not exist. The cursor is built outside the check below, so the error has
        // to come from run and not from the constructor.
        EngineRowCursor stream(connection(), QStringLiteral("SELECT X FROM FINNES_IKKE WHERE X = ?"),
                               delivery);
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, stream.run({1}));
        // The refusal is also kept among the connection's messages, and is not only thrown.
        QVERIFY(!connection().messages().isEmpty());
        QCOMPARE(connection().query(QStringLiteral("SELECT 1 AS EN")).value(0, 0).toInt(), 1);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestEngineRowCursor)
#include "tst_enginerowcursor.moc"
