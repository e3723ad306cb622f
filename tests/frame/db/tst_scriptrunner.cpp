/*
 * Feeds SQL scripts to db::ScriptRunner and checks how it splits them into batches, fills in
 * placeholders, obeys guards and finds scripts by name. ExecuteScript takes the lines of a script
 * directly, while ExecuteScriptResource first fetches the bytes from the script source and decodes
 * them. Each test starts with a new database holding an empty table T, and mostly counts or reads
 * its rows to tell which batches ran. The runner gets its numbers through a callback into the
 * number series, so the series has to outlive it.
 */
#include "frame/db/Connection.h"
#include "frame/db/ErrorReporter.h"
#include "frame/db/NumberSeries.h"
#include "frame/db/ScriptRunner.h"
#include "frame/db/ScriptSource.h"
#include "frame/db/SqlDialect.h"
#include "frame/log/Logger.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"

#include <QStringList>
#include <QTest>

class TestScriptRunner : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    db::MemoryScriptSource scripts_;
    TLogger logger_;
    std::unique_ptr<db::NumberSeries> series_;
    std::unique_ptr<db::ScriptRunner> runner_;

    db::Connection& connection() { return database_->connection(); }
    // Splits at line feeds only, so CR LF endings are tested through scripts fetched as bytes
    // instead.
    QStringList lines(const char* text) { return QString::fromUtf8(text).split(QLatin1Char('\n')); }
    int count(const QString& table)
    {
        return connection()
            .query(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table)
            .first(QStringLiteral("N"))
            .toInt();
    }

private Q_SLOTS:
    void init()
    {
        database_ = std::make_unique<TestDatabase>();
        // The tests add their scripts after the runner is made, so the runner must refer to this
        // object. Emptying it here keeps scripts of one test out of the next.
        scripts_ = db::MemoryScriptSource();
        series_ = std::make_unique<db::NumberSeries>(connection());
        runner_ = std::make_unique<db::ScriptRunner>(
            connection(), scripts_, logger_, [this](const QString& name) { return series_->GetID(name); });
        for (const QString& statement : connection().dialect().schemaPrerequisites())
            connection().execBatch(statement);
        // T has no key and no required column, so a test may insert just the value it looks for.
        connection().execBatch(QStringLiteral("CREATE TABLE T (T_ID int, T_TEKST varchar(50))"));
    }
    void cleanup()
    {
        // The runner uses the series and the connection, so it goes first and the database last.
        runner_.reset();
        series_.reset();
        database_.reset();
    }

    void separatorLines_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("separates");
        QTest::newRow("GO") << "GO" << true;
        QTest::newRow("lower case") << "go" << true;
        QTest::newRow("blanks around") << "  GO  " << true;
        QTest::newRow("tab around") << "\tGo\t" << true;
        // With anything but blanks beside it, GO is an ordinary line of SQL; a repeat count is not
        // supported.
        QTest::newRow("comment after") << "GO -- x" << false;
        QTest::newRow("count after") << "GO 2" << false;
    }

    // Two statements in one batch is fine; what a separator does is let the second batch see the table
    // the first created, each as its own command. A line that does not separate is sent as SQL and fails.
    void separatorLines()
    {
        QFETCH(QString, separator);
        QFETCH(bool, separates);
        const QStringList script = {QStringLiteral("INSERT INTO T (T_ID) VALUES (1)"), separator,
                                    QStringLiteral("INSERT INTO T (T_ID) VALUES (2)")};
        if (separates) {
            runner_->ExecuteScript(script);
            QCOMPARE(count(QStringLiteral("T")), 2);
        } else {
            QVERIFY_THROWS_EXCEPTION(db::DatabaseError, runner_->ExecuteScript(script));
            // Without a separator the three lines form one command with a syntax error in the
            // middle, so not even the first insert takes effect.
            QCOMPARE(count(QStringLiteral("T")), 0);
        }
    }

    void lastBatchRunsWithoutAClosingGo()
    {
        // The second batch starts with an empty line, spans two lines and is ended by the end of
        // the script alone.
        QVERIFY(runner_->ExecuteScript(lines("INSERT INTO T (T_ID) VALUES (1)\nGO\n\n"
                                             "INSERT INTO T (T_ID)\nVALUES (2)")));
        QCOMPARE(count(QStringLiteral("T")), 2);
    }

    void oneBatchMayHoldSeveralStatements()
    {
        runner_->ExecuteScript(
            lines("INSERT INTO T (T_ID) VALUES (1);\nINSERT INTO T (T_ID) VALUES (2);\nGO"));
        QCOMPARE(count(QStringLiteral("T")), 2);
    }

    void colonsAndQuestionMarksInStringsRunUnchanged()
    {
        // The text holds three notations that database interfaces may read as parameters. Nothing
        // is bound here, so they have to reach the table as plain characters.
        runner_->ExecuteScript(lines("INSERT INTO T (T_ID, T_TEKST) VALUES (1, 'kl. 10:30 :name ? @p')\nGO"));
        QCOMPARE(connection()
                     .query(QStringLiteral("SELECT T_TEKST FROM T"))
                     .first(QStringLiteral("T_TEKST"))
                     .toString(),
                 QStringLiteral("kl. 10:30 :name ? @p"));
    }

    void failingBatchRaisesAndStopsTheScript()
    {
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError,
                                 runner_->ExecuteScript(lines("INSERT INTO T (T_ID) VALUES (1)\nGO\n"
                                                              "INSERT INTO NO_SUCH_TABLE VALUES (1)\nGO\n"
                                                              "INSERT INTO T (T_ID) VALUES (3)\nGO")));
        // The row of the first batch stays and the third batch is not sent. The runner does not
        // undo earlier batches by itself; a caller that wants all or nothing must hold a
        // transaction around the script.
        QCOMPARE(count(QStringLiteral("T")), 1);
    }

    void placeholdersBecomeTheEnginesTypes()
    {
        // Covers the type placeholders in one table, with ${bit} in lower case because their case
        // does not matter. P_ID and P_NAAR are left out of the inserts, so the engine has to fill
        // them in.
        runner_->ExecuteScript(
            lines("CREATE TABLE P (P_ID ${IDENTITY}, P_NAVN ${CITEXT}, P_NAAR ${DATETIME} DEFAULT ${NOW},\n"
                  "  P_DATA ${BLOB}, P_AKTIV ${bit}, P_BELOP ${MONEY}, P_VEKT ${FLOAT})\nGO\n"
                  "INSERT INTO P (P_NAVN, P_AKTIV, P_BELOP) VALUES ('BLÅBÆR', 1, 12.5)\nGO\n"
                  "INSERT INTO P (P_NAVN, P_AKTIV, P_BELOP) VALUES ('Ørret', 0, 0)\nGO"));
        // Searching for "ørret" must find "Ørret", so the text type has to ignore case beyond
        // ASCII too. The row was inserted second, hence P_ID 2.
        const db::Rows rows = connection().query(
            QStringLiteral("SELECT P_ID, P_NAAR FROM P WHERE P_NAVN = ?"), {QStringLiteral("ørret")});
        QCOMPARE(rows.value(0, QStringLiteral("P_ID")).toInt(), 2);
        QVERIFY(rows.dateTime(0, QStringLiteral("P_NAAR")).isValid());
    }

    void nextIdPlaceholderTakesNumbersFromTheSeries()
    {
        // The series table comes from the first upgrade step in a real database; no step runs
        // here, so it is made by hand.
        connection().execBatch(QStringLiteral(
            "CREATE TABLE LEDIGID (LI_ATTRIBUTT varchar(50) PRIMARY KEY, LI_NESTELEDIGEID int NOT NULL)"));
        series_->SetNumberSeries(QStringLiteral("GR_ID"), 40);
        // The two spellings draw from the same series: 40 for the first batch, 41 for the second,
        // which leaves 42 as the next free number.
        runner_->ExecuteScript(lines("INSERT INTO T (T_ID) VALUES (${NEXTID:GR_ID})\nGO\n"
                                     "INSERT INTO T (T_ID) VALUES (${NextId:GR_ID})"));
        const db::Rows rows = connection().query(QStringLiteral("SELECT T_ID FROM T ORDER BY T_ID"));
        QCOMPARE(rows.value(0, 0).toInt(), 40);
        QCOMPARE(rows.value(1, 0).toInt(), 41);
        QCOMPARE(series_->nextFree(QStringLiteral("GR_ID")), 42);
    }

    void unknownPlaceholderIsRefused()
    {
        try {
            runner_->ExecuteScript(lines("INSERT INTO T (T_ID) VALUES (${NOPE})"));
            QFAIL("ran an unknown placeholder");
        } catch (const db::DatabaseError&) {
            // A database error would mean that the text had already been sent; the refusal has to
            // come before that, as an Exception with the placeholder's name in it.
            QFAIL("sent an unknown placeholder to the database");
        } catch (const Exception& error) {
            QCOMPARE(error.message(), QStringLiteral("Ukjent plassholder i databaseskript: ${NOPE}"));
        }
    }

    void guards_data()
    {
        QTest::addColumn<QString>("guard");
        QTest::addColumn<bool>("runs");
        // The names are in lower case while the table was created as T, so a match must ignore
        // case. A column guard takes the table first and then the column.
        QTest::newRow("missing column") << "--@if-missing column t t_nytt" << true;
        QTest::newRow("existing column, other case") << "--@if-missing column t t_tekst" << false;
        QTest::newRow("missing table") << "--@if-missing table NYTABELL" << true;
        QTest::newRow("existing table") << "--@if-missing table t" << false;
        QTest::newRow("existing index") << "--@if-missing index ix_t_id" << false;
        QTest::newRow("missing index") << "--@if-missing index IX_NONE" << true;
        QTest::newRow("existing view") << "--@if-missing view v_t" << false;
        QTest::newRow("missing view") << "--@if-missing view V_NONE" << true;
        QTest::newRow("existing trigger") << "--@if-missing trigger TR_T" << false;
        QTest::newRow("missing trigger") << "--@if-missing trigger TR_NONE" << true;
    }

    void guards()
    {
        QFETCH(QString, guard);
        QFETCH(bool, runs);
        // These objects exist before the guard is read, so the rows named "existing" have
        // something to find.
        connection().execBatch(
            QStringLiteral("CREATE INDEX IX_T_ID ON T (T_ID); CREATE VIEW V_T AS SELECT T_ID FROM T;"));
        // An SQLite trigger carries its own body, while PostgreSQL needs a function for the
        // trigger to call.
        if (connection().engine() == db::Engine::SQLite) {
            connection().execBatch(
                QStringLiteral("CREATE TRIGGER TR_T AFTER INSERT ON T BEGIN SELECT 1; END;"));
        } else {
            connection().execBatch(
                QStringLiteral("CREATE FUNCTION f_t() RETURNS trigger AS $$ BEGIN RETURN NEW; END $$ "
                               "LANGUAGE plpgsql; CREATE TRIGGER TR_T AFTER INSERT ON T "
                               "FOR EACH ROW EXECUTE FUNCTION f_t();"));
        }
        // The guard stands on the second line, so a comment ahead of it must not hide it. It
        // covers its batch: for an existing object the insert is skipped without an error.
        runner_->ExecuteScript({QStringLiteral("-- a comment first"), guard,
                                QStringLiteral("INSERT INTO T (T_ID) VALUES (1)"), QStringLiteral("GO")});
        QCOMPARE(count(QStringLiteral("T")), runs ? 1 : 0);
    }

    void malformedGuardIsRefused()
    {
        // The first guard lacks the column's name and the second has an unknown condition. Read as
        // mere comments, both would let their batch run unguarded.
        QVERIFY_THROWS_EXCEPTION(Exception,
                                 runner_->ExecuteScript(lines("--@if-missing column T\nSELECT 1")));
        QVERIFY_THROWS_EXCEPTION(Exception, runner_->ExecuteScript(lines("--@if-exists table T\nSELECT 1")));
    }

    void scriptsAreFoundWithoutCaseAndTheEnginesVariantWins()
    {
        scripts_.add(QStringLiteral("dbupgrade1_0_7_X"), "INSERT INTO T (T_ID) VALUES (1)");
        scripts_.add(QStringLiteral("CHECK_DB"), "INSERT INTO T (T_ID) VALUES (2)");
        // Both the general check_db and the engine's variant are present, and only the variant may
        // run. The table then holds 1 from the upgrade script and 3 from the variant; a 2 would
        // mean the general one was used.
        scripts_.add(connection().engine() == db::Engine::SQLite ? QStringLiteral("check_db.sqlite")
                                                                 : QStringLiteral("check_db.pg"),
                     "INSERT INTO T (T_ID) VALUES (3)");
        runner_->ExecuteScriptResource(QStringLiteral("DBUPGRADE1_0_7_x"));
        runner_->ExecuteScriptResource(QStringLiteral("check_db"));
        const db::Rows rows = connection().query(QStringLiteral("SELECT T_ID FROM T ORDER BY T_ID"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.value(1, 0).toInt(), 3);
    }

    void missingScriptRaisesAClearError()
    {
        try {
            runner_->ExecuteScriptResource(QStringLiteral("dbupgrade1_0_3_X"));
            QFAIL("no error");
        } catch (const Exception& error) {
            // The name appears in the message as it was asked for.
            QCOMPARE(error.message(),
                     QStringLiteral("Databaseskriptet dbupgrade1_0_3_X finnes ikke i programmet"));
        }
    }

    void scriptTextIsDecoded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The literal is broken after \x98 because a hex escape takes in all hex digits that
        // follow, and D is one of them. The mark at the start must be removed, or it would be sent
        // as part of the first statement.
        QTest::newRow("UTF-8 with mark, CR LF")
            << QByteArray("\xEF\xBB\xBFINSERT INTO T (T_ID, T_TEKST)\r\nVALUES (1, 'R\xC3\x98"
                          "D')\r\nGO\r\n");
        QTest::newRow("UTF-8 without mark")
            << QByteArray("INSERT INTO T (T_ID, T_TEKST) VALUES (1, 'R\xC3\x98"
                          "D')\n");
        // In Windows-1252 Ø is the single byte D8. Followed by D it is not valid UTF-8, which is
        // how such a script can be told from the other two.
        QTest::newRow("Windows-1252") << QByteArray("INSERT INTO T (T_ID, T_TEKST) VALUES (1, 'R\xD8"
                                                    "D')\r\nGO");
    }

    void scriptTextIsDecoded()
    {
        QFETCH(QByteArray, bytes);
        scripts_.add(QStringLiteral("check_db"), bytes);
        runner_->ExecuteScriptResource(QStringLiteral("check_db"));
        QCOMPARE(connection()
                     .query(QStringLiteral("SELECT T_TEKST FROM T"))
                     .first(QStringLiteral("T_TEKST"))
                     .toString(),
                 QStringLiteral("RØD"));
    }

    void shippedResourcesAreFound()
    {
        const db::ResourceScriptSource shipped;
        // Asked for in upper case, so the shipped scripts too are found without regard to case.
        QVERIFY(shipped.script(QStringLiteral("DBUPGRADE1_0_1_X"), connection().engine()).has_value());
        // The upgrade has no step 2, so an absent script must give an empty result here and not an
        // error.
        QVERIFY(!shipped.script(QStringLiteral("dbupgrade1_0_2_X"), connection().engine()).has_value());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestScriptRunner)
#include "tst_scriptrunner.moc"
