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

// A row read straight from the engine gives what the same query's rows give, so readers may use either.
class TestEngineRowCursor : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    Connection& connection() { return database_->connection(); }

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

    void valueIsTheQuerysValue_data()
    {
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("whole number") << "INTEGER" << QVariant(42);
        QTest::newRow("largest whole number") << "BIGINT" << QVariant(std::numeric_limits<qint64>::max());
        QTest::newRow("negative whole number") << "INTEGER" << QVariant(-7);
        QTest::newRow("whole amount") << "MONEY" << QVariant(QStringLiteral("10.00"));
        QTest::newRow("amount to the fourth decimal") << "MONEY" << QVariant(QStringLiteral("-9.9950"));
        QTest::newRow("whole float") << "FLOAT" << QVariant(25.0);
        QTest::newRow("float half") << "FLOAT" << QVariant(12.5);
        QTest::newRow("float with no exact form") << "FLOAT" << QVariant(0.333);
        QTest::newRow("text") << "varchar(20)" << QVariant(QStringLiteral("Kaffe 1"));
        QTest::newRow("text beyond ascii") << "varchar(20)" << QVariant(QStringLiteral("blåbær €"));
        QTest::newRow("case-insensitive text") << "CITEXT" << QVariant(QStringLiteral("æ&1"));
        QTest::newRow("empty text") << "varchar(20)" << QVariant(QString(""));
        QTest::newRow("truth value") << "BIT" << QVariant(1);
        QTest::newRow("null amount") << "MONEY" << QVariant();
        QTest::newRow("null text") << "varchar(20)" << QVariant();
    }
    void valueIsTheQuerysValue()
    {
        QFETCH(QString, typeName);
        QFETCH(QVariant, stored);
        storeOne(typeName, stored);
        const QString sql = QStringLiteral("SELECT V_ID, V FROM VERDI WHERE V_ID = ?");
        const QVariant expected = connection().query(sql, {1}).value(0, 1);

        EngineRowCursor stream(connection(), sql);
        stream.run({1});
        QVERIFY(stream.next());
        const int column = stream.columnIndex(QStringLiteral("v"));
        QCOMPARE(column, 1);
        QCOMPARE(stream.isNull(column), expected.isNull());
        const QVariant given = stream.value(column);
        QCOMPARE(given.isNull(), expected.isNull());
        if (!expected.isNull()) {
            QCOMPARE(given.typeId(), expected.typeId());
            QCOMPARE(given, expected);
            if (expected.typeId() == QMetaType::QString)
                QCOMPARE(stream.text(column), expected.toString());
        }
        QVERIFY(!stream.next());
    }

    void dateTimeIsTheQuerysDateTime_data()
    {
        QTest::addColumn<QDateTime>("stored");
        QTest::newRow("whole second") << QDateTime(QDate(2025, 3, 5), QTime(8, 0));
        QTest::newRow("half a second") << QDateTime(QDate(2025, 3, 5), QTime(23, 59, 59, 500));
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
        QCOMPARE(stream.dateTime(0), stored);
    }

    // The export reads several kinds of rows in step on one connection, each run again per batch.
    void streamsOpenTogetherRunAgainWithNewValues()
    {
        connection().exec(QStringLiteral("CREATE TABLE TALL (T_ID INTEGER NOT NULL PRIMARY KEY)"));
        for (int id = 1; id <= 6; ++id)
            connection().exec(QStringLiteral("INSERT INTO TALL (T_ID) VALUES (?)"), {id});
        const QString sql = QStringLiteral("SELECT T_ID FROM TALL WHERE T_ID BETWEEN ? AND ? ORDER BY T_ID");
        EngineRowCursor low(connection(), sql);
        EngineRowCursor high(connection(), sql);
        for (int first : {1, 4}) {
            low.run({first, first + 1});
            high.run({first + 1, first + 2});
            QList<qint64> read;
            while (low.next()) {
                QVERIFY(high.next());
                read << low.integer(0) << high.integer(0);
            }
            QVERIFY(!high.next());
            QCOMPARE(read, (QList<qint64>{first, first + 1, first + 1, first + 2}));
        }
        // Nothing is left open that would stop a write.
        connection().exec(QStringLiteral("DELETE FROM TALL WHERE T_ID = 6"));
        QCOMPARE(connection().query(QStringLiteral("SELECT COUNT(*) FROM TALL")).value(0, 0).toInt(), 5);
    }

    // The report's reads: numbers as the engine computes with them, and a null apart from a zero.
    void numbersAndNullsAsTheRowHoldsThem()
    {
        connection().exec("CREATE TABLE STREAMED (S_ID bigint NOT NULL, S_NAVN varchar(20), S_ANTALL "
                          "double precision, S_PRIS numeric(18,4))");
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
        for (int column = 1; column < 4; ++column)
            QVERIFY(row.isNull(column));
        QCOMPARE(row.realOrNull(2), std::nullopt);
        QCOMPARE(row.integerOrNull(3), std::nullopt);
        QVERIFY(row.next());
        QCOMPARE(row.integerOrNull(0), std::optional<qint64>(Q_INT64_C(9000000000)));
        QCOMPARE(row.real(2), 0.1);
        QCOMPARE(row.realOrNull(3), std::optional<double>(0.0));
        QVERIFY(!row.next());
    }

    void aRefusedStatementIsRaisedAndTheConnectionGoesOn()
    {
        EngineRowCursor stream(connection(), QStringLiteral("SELECT X FROM FINNES_IKKE WHERE X = ?"));
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, stream.run({1}));
        QVERIFY(!connection().messages().isEmpty());
        QCOMPARE(connection().query(QStringLiteral("SELECT 1 AS EN")).value(0, 0).toInt(), 1);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestEngineRowCursor)
#include "tst_enginerowcursor.moc"
