/*
 * Reads a small table through db::RowStream and checks both the cell values and what happens to
 * the connection afterwards. The table is made once and then only read, so the tests share it and
 * do not depend on their order. A stream uses the shared connection itself, which is why its
 * lifetime is limited by a block wherever another statement follows.
 */
#include "frame/db/Connection.h"
#include "frame/db/RowStream.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"

#include <QTest>

// Rows read straight from the engine, one at a time, on both engines.
class TestRowStream : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    db::Connection& connection() { return database_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        connection().exec("CREATE TABLE STREAMED (S_ID bigint NOT NULL, S_NAVN varchar(20), S_ANTALL "
                          "double precision, S_PRIS numeric(18,4))");
        // Row 2 is NULL in all but its key. The key of row 3 is above 2147483647, so it would not
        // survive a 32-bit integer.
        connection().exec("INSERT INTO STREAMED (S_ID, S_NAVN, S_ANTALL, S_PRIS) VALUES (1, 'Brød', -1.5, "
                          "12.3456), (2, NULL, NULL, NULL), (9000000000, 'Øl', 0.1, 100)");
    }
    void cleanupTestCase() { database_.reset(); }

    void cellsAsTheRowHoldsThem()
    {
        db::RowStream row(
            connection(),
            QStringLiteral("SELECT S_ID, S_NAVN, S_ANTALL, S_PRIS FROM STREAMED ORDER BY S_ID"));
        QVERIFY(row.next());
        QCOMPARE(row.integer(0), 1);
        // The cell comes as UTF-8 bytes with a size: "Brød" is four characters but five bytes.
        QCOMPARE(QString::fromUtf8(row.text(1).data(), qsizetype(row.text(1).size())),
                 QStringLiteral("Brød"));
        QCOMPARE(row.real(2), -1.5);
        QCOMPARE(row.real(3), 12.3456);
        QVERIFY(!row.isNull(3));
        QVERIFY(row.next());
        for (int column = 1; column < 4; ++column)
            QVERIFY(row.isNull(column));
        QVERIFY(row.next());
        QCOMPARE(row.integer(0), Q_INT64_C(9000000000));
        QCOMPARE(row.real(2), 0.1);
        QCOMPARE(row.real(3), 100.0);
        QVERIFY(!row.next());
    }

    // A report that stops reading early, or whose query fails, leaves the connection to the next statement.
    void connectionServesTheNextStatement()
    {
        {
            // One of three rows is read before the block ends and destroys the stream; the count
            // after it then needs the connection.
            db::RowStream row(connection(), QStringLiteral("SELECT S_ID FROM STREAMED ORDER BY S_ID"));
            QVERIFY(row.next());
        }
        QCOMPARE(connection().query("SELECT COUNT(*) FROM STREAMED").value(0, 0).toInt(), 3);
        try {
            db::RowStream row(connection(), QStringLiteral("SELECT S_ID FROM NO_SUCH_TABLE"));
            // The error may come from the constructor or from next(); both stand inside the try.
            row.next();
            QFAIL("a query of a table that does not exist");
        } catch (const db::DatabaseError& error) {
            // PostgreSQL folds the unquoted name to lower case in its message, hence the
            // comparison without case.
            QVERIFY(error.message().contains(QStringLiteral("NO_SUCH_TABLE"), Qt::CaseInsensitive));
        }
        QCOMPARE(connection().query("SELECT COUNT(*) FROM STREAMED").value(0, 0).toInt(), 3);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestRowStream)
#include "tst_rowstream.moc"
