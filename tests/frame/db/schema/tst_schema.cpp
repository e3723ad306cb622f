/*
 * Runs the schema upgrade against a test database and checks what it leaves behind: tables,
 * columns, seed rows, foreign keys and views. A test first calls upgrade(), which wires a script
 * runner, a number series and a scripted prompter to the connection and runs the upgrade followed
 * by the defaults script. It then changes rows through the connection or runs parts of the
 * machinery again, and reads the outcome back with catalogue(), contents(), text() and count().
 * Error reports gather in one collector shared by the connections, and several tests require it to
 * stay empty.
 */
#include "frame/db/Connection.h"
#include "frame/db/ErrorReporter.h"
#include "frame/db/NumberSeries.h"
#include "frame/db/SchemaUpgrade.h"
#include "frame/db/ScriptRunner.h"
#include "frame/db/ScriptSource.h"
#include "frame/db/SqlDialect.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTest>
#include <QVariant>

using db::Connection;
using db::DatabaseError;
using db::Rows;

namespace {

// Keeps reported descriptions so that a test can compare them with an empty list. Successive
// reports are joined into one flat list, and a mismatch shows the texts themselves in the test
// output.
class CollectedMessages final : public db::ErrorReporter
{
public:
    void report(const QStringList& descriptions) override { messages.append(descriptions); }
    QStringList messages;
};

// The upgrade machinery of one connection, as the data module wires it.
struct Upgrader
{
    // The lambda gives the runner its ids from this object's own series. It holds the this
    // pointer, so an Upgrader has to stay where it was built and must not be copied or moved. The
    // connection is held by the parts and has to outlive them.
    explicit Upgrader(Connection& connection)
        : series(connection)
        , runner(connection, scripts, logger, [this](const QString& name) { return series.GetID(name); })
        , upgrade(connection, runner, series, prompter)
    {}

    // Takes the two steps in the order the tests rely on: the upgrade first, because the defaults
    // script fills tables that have to exist by then.
    void upgradeAndApplyDefaults()
    {
        // An EAbort becomes a test failure that lists what the prompter was shown, which says more
        // than the bare exception. QFAIL returns from this method, not from the test slot that
        // called it. Other exceptions pass through to the caller.
        try {
            upgrade.UpgradeDatabase();
            upgrade.ApplyDefaultsScript();
        } catch (const EAbort&) {
            QFAIL(qPrintable(prompter.seen().join(QLatin1Char('\n'))));
        }
    }

    // Members are built in the order declared here, whatever the initializer list says. The
    // logger, scripts and series have to precede the runner that takes them, and the runner,
    // series and prompter have to precede the upgrade. Keep that order when adding a part.
    TLogger logger;
    db::ResourceScriptSource scripts;
    db::NumberSeries series;
    db::ScriptRunner runner;
    ScriptedPrompter prompter;
    db::SchemaUpgrade upgrade;
};

// Tables and views with their columns, names in upper case.
QMap<QString, QStringList> catalogue(Connection& connection)
{
    // PostgreSQL folds unquoted names to lower case while SQLite keeps them as written, so names
    // are put in upper case to make both engines give the same map. An entry comes into being with
    // its first column.
    QMap<QString, QStringList> result;
    if (connection.engine() == db::Engine::SQLite) {
        const Rows objects = connection.query(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite_%'"));
        for (int i = 0; i < objects.size(); ++i) {
            const QString name = objects.value(i, QStringLiteral("name")).toString();
            const Rows columns =
                connection.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {name});
            for (int c = 0; c < columns.size(); ++c)
                result[name.toUpper()].append(columns.value(c, QStringLiteral("name")).toString().toUpper());
        }
        return result;
    }
    // information_schema.columns lists the columns of views as well as tables, which matches the
    // SQLite branch. The ordering by ordinal_position matters because two catalogues are compared
    // as lists, where a different column order counts as a difference.
    const Rows columns = connection.query(
        QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                       "WHERE table_schema = current_schema() ORDER BY table_name, ordinal_position"));
    for (int i = 0; i < columns.size(); ++i)
        result[columns.value(i, QStringLiteral("table_name")).toString().toUpper()].append(
            columns.value(i, QStringLiteral("column_name")).toString().toUpper());
    return result;
}

// Every row of every table as text, sorted, to tell whether anything changed.
QStringList contents(Connection& connection, const QStringList& skip = {})
{
    // Views are read along with tables, since catalogue() returns both, so a changed view result
    // shows up too. Names in skip must be in upper case to match the catalogue's keys.
    QStringList result;
    const QMap<QString, QStringList> tables = catalogue(connection);
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        if (skip.contains(it.key()))
            continue;
        const Rows rows = connection.query(QStringLiteral("SELECT * FROM %1").arg(it.key()));
        QStringList lines;
        for (int r = 0; r < rows.size(); ++r) {
            QStringList values;
            for (int c = 0; c < rows.columns().size(); ++c) {
                const QVariant value = rows.value(r, c);
                // NULL gets a text of its own, because toString() would turn it into the same
                // empty text as an empty string. A row of table T holding 1 and NULL becomes
                // "T|1|<null>".
                values.append(value.isNull() ? QStringLiteral("<null>") : value.toString());
            }
            lines.append(it.key() + QLatin1Char('|') + values.join(QLatin1Char('|')));
        }
        // A SELECT without ORDER BY promises no row order, so the lines are sorted within each
        // table. The tables themselves follow the key order of the map, which makes two results
        // comparable as plain lists.
        lines.sort();
        result.append(lines);
    }
    return result;
}

QString text(Connection& connection, const QString& sql, const QVariantList& params = {})
{
    const Rows rows = connection.query(sql, params);
    return rows.isEmpty() ? QStringLiteral("<none>") : rows.value(0, 0).toString();
}

// The first value as a whole number (exact numerics come back as text on PostgreSQL).
int count(Connection& connection, const QString& sql, const QVariantList& params = {})
{
    // Rounds to the nearest whole number, so 9.6 would read as 10. A NULL reads as 0. Unlike
    // text() it has no special answer for an empty result, so pass a query that returns a row.
    return qRound(connection.query(sql, params).value(0, 0).toDouble());
}

} // namespace

// Qt Test calls the private slots as tests, with init() before and cleanup() after each one, and
// once more for every row of a data-driven test. Each case therefore starts from a new
// TestDatabase and cannot depend on what another case left behind.
class TestSchema : public QObject
{
    Q_OBJECT

private:
    // The connection is given a plain pointer to messages_. Members are destroyed in reverse
    // order, so messages_ would go before the database; cleanup() releases the database earlier,
    // while the collector still exists.
    std::unique_ptr<TestDatabase> database_;
    CollectedMessages messages_;

    // Valid only between init() and cleanup(), as database_ is null outside them.
    Connection& connection() { return database_->connection(); }

    // The Upgrader lives just for this call. A test that needs the version, the runner or the
    // defaults script afterwards builds another one on the same connection, which then has to work
    // from what is stored in the database.
    void upgrade()
    {
        Upgrader upgrader(connection());
        upgrader.upgradeAndApplyDefaults();
    }

private Q_SLOTS:
    void init()
    {
        // The same test object serves all slots, so the messages of an earlier test have to be
        // cleared here or they would fail the next one. The reporter is set before any upgrade
        // runs, so that its reports are caught.
        database_ = std::make_unique<TestDatabase>();
        messages_.messages.clear();
        connection().setReporter(&messages_);
    }
    void cleanup() { database_.reset(); }

    void freshDatabaseReachesCurrentVersionAndASecondConnectChangesNothing()
    {
        // The upgrade has to end without a single report, since an error may be reported and yet
        // not stop the run.
        upgrade();
        QCOMPARE(messages_.messages, QStringList());
        {
            Upgrader upgrader(connection());
            QCOMPARE(upgrader.upgrade.GetDbVersion(), 285.0);
        }
        // No table is skipped, not even the number series in LEDIGID. The second pass therefore
        // may not so much as draw an id when the database is already current.
        const QStringList before = contents(connection());

        // The second connection reports to the same collector, so the last comparison covers both.
        // It is declared before the Upgrader that refers to it and is thus destroyed after it.
        std::unique_ptr<Connection> second = database_->connect(&messages_);
        Upgrader again(*second);
        again.upgradeAndApplyDefaults();
        QCOMPARE(again.upgrade.GetDbVersion(), 285.0);
        QCOMPARE(contents(*second), before);
        QCOMPARE(messages_.messages, QStringList());
    }

    // Databases upgraded before the chain's tables came are already at the current version.
    void signatureChainTablesReachADatabaseAlreadyAtTheCurrentVersion()
    {
        // Dropping the tables leaves the stored version untouched, which reproduces a database
        // that counts as current but lacks them. The upgrade has to bring them back although there
        // is no version step left to take.
        upgrade();
        connection().exec(QStringLiteral("DROP TABLE ORDRE_SIGNATURKJEDE"));
        connection().exec(QStringLiteral("DROP TABLE SIGNATURKJEDE_HODE"));

        Upgrader upgrader(connection());
        upgrader.upgradeAndApplyDefaults();

        QCOMPARE(upgrader.upgrade.GetDbVersion(), 285.0);
        // Counting a missing table would be an SQL error, so a result of 0 shows both that the
        // table is back and that it is empty.
        QCOMPARE(count(connection(), QStringLiteral("SELECT COUNT(*) FROM ORDRE_SIGNATURKJEDE")), 0);
        QCOMPARE(count(connection(), QStringLiteral("SELECT COUNT(*) FROM SIGNATURKJEDE_HODE")), 0);
        QCOMPARE(messages_.messages, QStringList());
    }

    void everyScriptRunsAgainWithoutChangingTheSchemaOrTheSeeds()
    {
        // The schema and the rows are recorded after a complete upgrade. Any script that adds a
        // column twice, inserts a seed again or overwrites one makes the later comparisons differ
        // or raises an error.
        upgrade();
        const QMap<QString, QStringList> schema = catalogue(connection());
        // Reason ids are drawn again on every run, so the number series moves on.
        const QStringList before = contents(connection(), {QStringLiteral("LEDIGID")});

        // Goes to the runner directly instead of through UpgradeDatabase(), so each step that
        // scriptsFor(0) lists is executed although the database is already at the current version.
        // The defaults script comes last, as in a normal upgrade.
        Upgrader upgrader(connection());
        for (int step : db::SchemaUpgrade::scriptsFor(0))
            upgrader.runner.ExecuteScriptResource(db::SchemaUpgrade::scriptName(step));
        upgrader.upgrade.ApplyDefaultsScript();

        QCOMPARE(catalogue(connection()), schema);
        QCOMPARE(contents(connection(), {QStringLiteral("LEDIGID")}), before);
        QCOMPARE(messages_.messages, QStringList());
    }

    void defaultsScriptLeavesExistingRowsAlone()
    {
        // Four seeded rows are edited and two are deleted. The edits must survive the defaults
        // script and the deleted rows must return, so the script may insert what is missing but
        // not update what is there.
        upgrade();
        connection().exec(
            QStringLiteral("UPDATE BETALINGFORM SET BF_NAVN = 'CASH', BF_AKTIV = 0 WHERE BF_ID = 1"));
        connection().exec(QStringLiteral("UPDATE KUNDE SET KU_NAVN = 'Kontant' WHERE KU_ID = 1"));
        connection().exec(QStringLiteral("UPDATE LOGGTYPE SET LT_NAVN = 'SKUFF' WHERE LT_ID = 1"));
        connection().exec(QStringLiteral("UPDATE GRUNNTYPE SET GT_NAVN = 'AVBRUTT' WHERE GT_ID = 1"));
        connection().exec(QStringLiteral("DELETE FROM BETALINGFORM WHERE BF_ID = 5"));
        connection().exec(QStringLiteral("DELETE FROM LOGGTYPE WHERE LT_ID = 11"));

        // Only the defaults script runs here, so the return of tender 5 and journal kind 11 is its
        // doing and not that of an upgrade step.
        Upgrader upgrader(connection());
        upgrader.upgrade.ApplyDefaultsScript();

        QCOMPARE(text(connection(), QStringLiteral("SELECT BF_NAVN FROM BETALINGFORM WHERE BF_ID = 1")),
                 QStringLiteral("CASH"));
        QCOMPARE(count(connection(), QStringLiteral("SELECT BF_AKTIV FROM BETALINGFORM WHERE BF_ID = 1")), 0);
        QCOMPARE(text(connection(), QStringLiteral("SELECT KU_NAVN FROM KUNDE WHERE KU_ID = 1")),
                 QStringLiteral("Kontant"));
        QCOMPARE(text(connection(), QStringLiteral("SELECT LT_NAVN FROM LOGGTYPE WHERE LT_ID = 1")),
                 QStringLiteral("SKUFF"));
        QCOMPARE(text(connection(), QStringLiteral("SELECT GT_NAVN FROM GRUNNTYPE WHERE GT_ID = 1")),
                 QStringLiteral("AVBRUTT"));
        QCOMPARE(text(connection(), QStringLiteral("SELECT BF_NAVN FROM BETALINGFORM WHERE BF_ID = 5")),
                 QStringLiteral("SJEKK"));
        QCOMPARE(text(connection(), QStringLiteral("SELECT LT_NAVN FROM LOGGTYPE WHERE LT_ID = 11")),
                 QStringLiteral("ANTALL ENDRET"));
    }

    // The first column is the currency in the shop's settings, the second the one expected on the
    // tenders. SEK is carried over, while DKK and a missing currency both fall back to NOK.
    void defaultRowsCarryTheShopsCurrencyWhenItIsKnown_data()
    {
        QTest::addColumn<QString>("shopCurrency");
        QTest::addColumn<QString>("tenderCurrency");
        QTest::newRow("swedish shop") << QStringLiteral("SEK") << QStringLiteral("SEK");
        QTest::newRow("unknown currency") << QStringLiteral("DKK") << QStringLiteral("NOK");
        QTest::newRow("no currency") << QString() << QStringLiteral("NOK");
    }

    void defaultRowsCarryTheShopsCurrencyWhenItIsKnown()
    {
        QFETCH(QString, shopCurrency);
        QFETCH(QString, tenderCurrency);
        upgrade();
        // Money units name a tender in PE_BF_ID, so they are removed before the tenders. With both
        // tables empty, the defaults script has to create its tenders anew, under the currency set
        // below.
        connection().exec(QStringLiteral("DELETE FROM PENGEENHET"));
        connection().exec(QStringLiteral("DELETE FROM BETALINGFORM"));
        // Without a WHERE the update reaches every settings row. A null QString is passed as an
        // invalid QVariant, so that the column becomes NULL and not an empty text.
        connection().exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_VU_ID = ?"),
                          {shopCurrency.isNull() ? QVariant() : QVariant(shopCurrency)});
        Upgrader upgrader(connection());
        upgrader.upgrade.ApplyDefaultsScript();
        // The defaults script alone supplies 9 tenders, against 20 after a full upgrade. Comparing
        // both the total and the count for the currency with 9 proves that no tender carries
        // another currency.
        QCOMPARE(count(connection(), QStringLiteral("SELECT COUNT(*) FROM BETALINGFORM")), 9);
        QCOMPARE(count(connection(), QStringLiteral("SELECT COUNT(*) FROM BETALINGFORM WHERE BF_VU_ID = ?"),
                       {tenderCurrency}),
                 9);
    }

    // Compares in both directions, so a column that is too many fails just as one that is missing.
    // Differences are collected and shown together at the end, instead of stopping at the first.
    void tablesAndColumnsAreThoseOfTheSchema()
    {
        upgrade();
        QFile file(TestEnvironment::sourceDir() +
                   QStringLiteral("/tests/fixtures/schema/expected_columns.txt"));
        QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
        QMap<QString, QStringList> expected;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Each line of the fixture is one table name and one column name, separated by blanks.
            // Blank lines and lines starting with # were skipped above. A line with any other
            // number of words is an error in the fixture and ends the test.
            QCOMPARE(words.size(), 2);
            expected[words.at(0).toUpper()].append(words.at(1).toUpper());
        }
        const QMap<QString, QStringList> actual = catalogue(connection());

        QStringList problems;
        // A missing table is reported once and skipped, so it does not add a line for each of its
        // columns. Column order plays no part here, as only membership is tested.
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            if (!actual.contains(it.key())) {
                problems.append(QStringLiteral("missing table %1").arg(it.key()));
                continue;
            }
            for (const QString& column : it.value())
                if (!actual[it.key()].contains(column))
                    problems.append(QStringLiteral("missing column %1.%2").arg(it.key(), column));
            for (const QString& column : actual[it.key()])
                if (!it.value().contains(column))
                    problems.append(QStringLiteral("unexpected column %1.%2").arg(it.key(), column));
        }
        // The loop above walks the expected tables only, so tables that exist just in the database
        // need a pass of their own.
        for (auto it = actual.begin(); it != actual.end(); ++it)
            if (!expected.contains(it.key()))
                problems.append(QStringLiteral("unexpected table %1").arg(it.key()));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // Each case: rows to set up, one statement, and either a failure or a count query with its result.
    void foreignKeysHold_data()
    {
        // When fails is true, the check and expected columns are not read and hold an empty text
        // and 0. A refusal shows only that some DatabaseError was thrown, so a failing statement
        // should have exactly one thing wrong with it.
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("check");
        QTest::addColumn<int>("expected");

        const QStringList receipt = {
            QStringLiteral("INSERT INTO ORDRE (OR_ID, OR_KU_ID, OR_STATUS) VALUES (10, 1, 0)"),
            QStringLiteral("INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_VA_ID) VALUES (20, 10, 'A1')"),
            QStringLiteral("INSERT INTO ORDRELINJETEKST (OLT_OL_ID, OLT_NAVN) VALUES (20, 'Navn')"),
            QStringLiteral("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID) "
                           "VALUES (30, 10, 2, 100, 'NOK')"),
            QStringLiteral("INSERT INTO BETALINGBANKINFO (BBI_ID, BBI_BT_ID) VALUES (40, 30)")};
        const QStringList products = {
            QStringLiteral("INSERT INTO VARE (VA_ID, VA_NAVN) VALUES ('HOVED', 'Pakke')"),
            QStringLiteral("INSERT INTO VARE (VA_ID, VA_NAVN) VALUES ('DEL', 'Del')"),
            QStringLiteral("INSERT INTO DELVARE (DV_HOVED_VA_ID, DV_DELVARE_VA_ID, DV_ANTALL) VALUES "
                           "('HOVED', 'DEL', 2)")};
        // The employee is inserted without a time profile, which matters for the renumbering case
        // below. The hours are booked on time code 5, so that this code is in use.
        const QStringList stamp = {
            QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('7', 'Kari')"),
            QStringLiteral("INSERT INTO TIMER (TI_ID, TI_AN_ID, TI_TIDINN, TI_INNMETODE) "
                           "VALUES (50, '7', '2024-01-02 08:00:00.000', 1)"),
            QStringLiteral("INSERT INTO TIMERPRKODE (TPK_TI_ID, TPK_TK_ID, TPK_TID) "
                           "VALUES (50, 5, '1900-01-01 08:00:00.000')")};
        const QStringList offer = {
            QStringLiteral("INSERT INTO VARE (VA_ID, VA_NAVN) VALUES ('A1', 'Vare')"),
            QStringLiteral("INSERT INTO PRISTILBUD (PR_ID, PR_FRADATO, PR_TILDATO, PR_TYPE) "
                           "VALUES (5, '2024-01-01 00:00:00.000', '2024-12-31 00:00:00.000', 1)"),
            QStringLiteral("INSERT INTO PRISTILBUDLINJE (PL_VA_ID, PL_PR_ID, PL_PRIS) VALUES ('A1', 5, 10)")};

        QTest::newRow("deleting a line deletes its text")
            << receipt << QStringLiteral("DELETE FROM ORDRELINJE WHERE OL_ID = 20") << false
            << QStringLiteral("SELECT COUNT(*) FROM ORDRELINJETEKST") << 0;
        QTest::newRow("renumbering a line carries its text")
            << receipt << QStringLiteral("UPDATE ORDRELINJE SET OL_ID = 21 WHERE OL_ID = 20") << false
            << QStringLiteral("SELECT COUNT(*) FROM ORDRELINJETEKST WHERE OLT_OL_ID = 21") << 1;
        QTest::newRow("deleting a payment deletes its bank data")
            << receipt << QStringLiteral("DELETE FROM BETALING WHERE BT_ID = 30") << false
            << QStringLiteral("SELECT COUNT(*) FROM BETALINGBANKINFO") << 0;
        // Receipt 10 and tender 1 exist and payment number 31 is free, so the unknown currency XYZ
        // is the one reason to refuse the row.
        QTest::newRow("a payment in an unknown currency is refused")
            << receipt
            << QStringLiteral("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID) "
                              "VALUES (31, 10, 1, 5, 'XYZ')")
            << true << QString() << 0;
        QTest::newRow("a text for a missing line is refused")
            << QStringList()
            << QStringLiteral("INSERT INTO ORDRELINJETEKST (OLT_OL_ID, OLT_NAVN) VALUES (99, 'x')") << true
            << QString() << 0;
        QTest::newRow("deleting a composite product deletes its components")
            << products << QStringLiteral("DELETE FROM VARE WHERE VA_ID = 'HOVED'") << false
            << QStringLiteral("SELECT COUNT(*) FROM DELVARE") << 0;
        QTest::newRow("renumbering a composite product carries its components")
            << products << QStringLiteral("UPDATE VARE SET VA_ID = 'PAKKE' WHERE VA_ID = 'HOVED'") << false
            << QStringLiteral("SELECT COUNT(*) FROM DELVARE WHERE DV_HOVED_VA_ID = 'PAKKE'") << 1;
        // The two references of a component row act differently: deleting the composite product
        // takes the row along, while deleting the component it names is refused.
        QTest::newRow("a component in use cannot be deleted")
            << products << QStringLiteral("DELETE FROM VARE WHERE VA_ID = 'DEL'") << true << QString() << 0;
        QTest::newRow("deleting a stamp deletes its hours per code")
            << stamp << QStringLiteral("DELETE FROM TIMER WHERE TI_ID = 50") << false
            << QStringLiteral("SELECT COUNT(*) FROM TIMERPRKODE") << 0;
        QTest::newRow("a time code in use by hours cannot be deleted")
            << stamp << QStringLiteral("DELETE FROM TIMEKODE WHERE TK_ID = 5") << true << QString() << 0;
        // Rules and profile rows go with their time code, whereas booked hours block the deletion,
        // as the case before shows. Code 4 is used because nothing is booked on it.
        QTest::newRow("deleting a time code deletes its rules and profile rows")
            << QStringList() << QStringLiteral("DELETE FROM TIMEKODE WHERE TK_ID = 4") << false
            << QStringLiteral("SELECT (SELECT COUNT(*) FROM TIMEREGEL WHERE TR_TK_ID = 4) + "
                              "(SELECT COUNT(*) FROM TIMEPROFILTIMEKODE WHERE TPTK_TK_ID = 4)")
            << 0;
        // The sum is 15: two employees and 13 time codes move from profile 1 to 9. One employee is
        // the one from the setup, who got profile 1 without naming it; the other is there after
        // the upgrade.
        QTest::newRow("renumbering a time profile carries its employees and codes")
            << stamp << QStringLiteral("UPDATE TIMEPROFIL SET TP_ID = 9 WHERE TP_ID = 1") << false
            << QStringLiteral("SELECT (SELECT COUNT(*) FROM ANSATT WHERE AN_TP_ID = 9) + "
                              "(SELECT COUNT(*) FROM TIMEPROFILTIMEKODE WHERE TPTK_TP_ID = 9)")
            << 2 + 13;
        QTest::newRow("deleting an offer deletes its lines")
            << offer << QStringLiteral("DELETE FROM PRISTILBUD WHERE PR_ID = 5") << false
            << QStringLiteral("SELECT COUNT(*) FROM PRISTILBUDLINJE") << 0;
        QTest::newRow("renumbering an offer carries its lines")
            << offer << QStringLiteral("UPDATE PRISTILBUD SET PR_ID = 6 WHERE PR_ID = 5") << false
            << QStringLiteral("SELECT COUNT(*) FROM PRISTILBUDLINJE WHERE PL_PR_ID = 6") << 1;
        QTest::newRow("a line for a missing offer is refused")
            << offer << QStringLiteral("INSERT INTO PRISTILBUDLINJE (PL_VA_ID, PL_PR_ID) VALUES ('A1', 77)")
            << true << QString() << 0;
        QTest::newRow("a receipt with an unknown discount card is refused")
            << QStringList() << QStringLiteral("INSERT INTO ORDRE (OR_ID, OR_RA_ID) VALUES (11, 'NOCARD')")
            << true << QString() << 0;
        // The employee and journal kind 6 come from the seeds, which leaves receipt 999 as the
        // only missing reference.
        QTest::newRow("a journal event of a missing receipt is refused")
            << QStringList()
            << QStringLiteral(
                   "INSERT INTO LOGG (LO_ID, LO_AN_ID, LO_LT_ID, LO_OR_ID) VALUES (1, '<POS>', 6, 999)")
            << true << QString() << 0;
        QTest::newRow("a settings row naming a missing product is refused")
            << QStringList() << QStringLiteral("UPDATE INNSTILLINGER SET IN_BONUS_VA_ID = 'NOSUCH'") << true
            << QString() << 0;
        // The alias says 'hoved' while the product is stored as 'HOVED'. The insert has to be
        // accepted, and the join and the search for 'Hoved' must match as well, so the rule covers
        // foreign keys and comparisons alike.
        QTest::newRow("product references ignore case")
            << products
            << QStringLiteral("INSERT INTO VAREALIAS (VR_VA_ID, VR_ID, VR_NAVN) VALUES ('hoved', "
                              "'7040000000001', 'EAN')")
            << false
            << QStringLiteral(
                   "SELECT COUNT(*) FROM VAREALIAS JOIN VARE ON VA_ID = VR_VA_ID WHERE VA_ID = 'Hoved'")
            << 1;
        QTest::newRow("product numbers differing in case only are one product")
            << products << QStringLiteral("INSERT INTO VARE (VA_ID, VA_NAVN) VALUES ('hoved', 'Igjen')")
            << true << QString() << 0;
    }

    void foreignKeysHold()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, statement);
        QFETCH(bool, fails);
        QFETCH(QString, check);
        QFETCH(int, expected);
        upgrade();
        for (const QString& sql : setup)
            connection().exec(sql);
        // A refused statement leaves nothing to count, so the test ends here, before the empty
        // check query could be run.
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(DatabaseError, connection().exec(statement));
            return;
        }
        connection().exec(statement);
        QCOMPARE(count(connection(), check), expected);
    }

    void seedRowsAreThoseOfTheSchema()
    {
        upgrade();
        Connection& c = connection();
        // Tenders: the trailing blank of tender 20 is part of its name; only cash counts as cash.
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM BETALINGFORM")), 20);
        QCOMPARE(text(c, QStringLiteral("SELECT BF_NAVN FROM BETALINGFORM WHERE BF_ID = 20")),
                 QStringLiteral("GAVEKORT MED INFO "));
        QCOMPARE(
            count(c, QStringLiteral("SELECT BF_OPPGI_INFO1 + BF_SKUFF FROM BETALINGFORM WHERE BF_ID = 20")),
            2);
        QCOMPARE(text(c, QStringLiteral("SELECT BF_ID FROM BETALINGFORM WHERE BF_ER_KONTANT = 1")),
                 QStringLiteral("1"));
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM BETALINGFORM WHERE BF_PAAVIRKERSALG = 0")), 2);
        QCOMPARE(count(c, QStringLiteral("SELECT BF_SYNLIG FROM BETALINGFORM WHERE BF_ID = 13")), 2);
        // Currencies, card issuers, coins.
        QCOMPARE(count(c, QStringLiteral("SELECT VU_KURS FROM VALUTA WHERE VU_ID = 'EUR'")), 10);
        // The range includes both ends: 127 - 24 + 1 = 104 issuers. Of the whole table, 100 rows
        // bear the placeholder name checked further down.
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM KORTUTSTEDER WHERE KO_ID BETWEEN 24 AND 127")),
                 104);
        QCOMPARE(text(c, QStringLiteral("SELECT KO_NAVN FROM KORTUTSTEDER WHERE KO_ID = 56")),
                 QStringLiteral("Elektroniske Tjenester"));
        QCOMPARE(count(c, QStringLiteral(
                              "SELECT COUNT(*) FROM KORTUTSTEDER WHERE KO_NAVN = 'Undefined card issuers'")),
                 100);
        QCOMPARE(
            count(c, QStringLiteral(
                         "SELECT COUNT(*) FROM PENGEENHET WHERE PE_ID BETWEEN 11 AND 35 AND PE_BF_ID = 1")),
            25);
        QCOMPARE(count(c, QStringLiteral(
                              "SELECT COUNT(*) FROM PENGEENHET WHERE PE_VU_ID = 'SEK' AND PE_MYNT = 1")),
                 3);
        QCOMPARE(count(c, QStringLiteral(
                              "SELECT COUNT(*) FROM PENGEENHET WHERE PE_VU_ID = 'EUR' AND PE_MYNT = 1")),
                 8);
        QCOMPARE(text(c, QStringLiteral("SELECT PE_NAVN FROM PENGEENHET WHERE PE_ID = 35")),
                 QStringLiteral("€500"));
        // Journal kinds and their place in the event report.
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM LOGGTYPE")), 35);
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM LOGGTYPE WHERE LT_HENDELSELOGG = 1")), 27);
        QCOMPARE(count(c, QStringLiteral("SELECT LT_HENDELSELOGG FROM LOGGTYPE WHERE LT_ID = 2")), 0);
        QCOMPARE(text(c, QStringLiteral("SELECT LT_NAVN FROM LOGGTYPE WHERE LT_ID = 28")),
                 QStringLiteral("OPPLÆRINGSKVITTERING"));
        // Reasons: the time and complaint reasons everywhere, the chain's sales reasons only where its name
        // says so.
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM GRUNNTYPE")), 12);
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM GRUNN WHERE GR_GT_ID = 12")), 10);
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM GRUNN WHERE GR_GT_ID = 10")), 11);
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM GRUNN WHERE GR_GT_ID = 11")), 3);
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM GRUNN WHERE GR_GT_ID IN (1, 3, 5, 8)")), 0);
        // 10 + 11 + 3 = 24 reasons were counted above by group. As many distinct ids means that no
        // two of them share one.
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(DISTINCT GR_ID) FROM GRUNN")), 24);
        // Reason ids are drawn from the number series, so the next free id has to lie above the
        // highest one in use. Otherwise the next reason created would collide with an existing
        // row.
        QVERIFY(
            count(c, QStringLiteral("SELECT LI_NESTELEDIGEID FROM LEDIGID WHERE LI_ATTRIBUTT = 'GR_ID'")) >
            count(c, QStringLiteral("SELECT MAX(GR_ID) FROM GRUNN")));
        // Signatures, staff and time.
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM SIGNATURTYPE")), 11);
        QCOMPARE(text(c, QStringLiteral("SELECT SIT_ID FROM SIGNATURTYPE WHERE SIT_AKTIV = 0")),
                 QStringLiteral("10"));
        QCOMPARE(text(c, QStringLiteral("SELECT AN_NAVN FROM ANSATT WHERE AN_ID = '<POS>'")),
                 QStringLiteral("LumoraPOS system"));
        QCOMPARE(count(c, QStringLiteral("SELECT AN_NIVAA + AN_AKTIV FROM ANSATT WHERE AN_ID = '<POS>'")),
                 100);
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM TIMEPROFIL")), 5);
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM TIMEKODE WHERE TK_SUMMER_TK_ID = 0")), 3);
        QCOMPARE(count(c, QStringLiteral("SELECT TK_SUMMER_TK_ID FROM TIMEKODE WHERE TK_ID = 12")), 12);
        // 65 is 5 profiles times 13 codes, the same 13 that the renumbering case in
        // foreignKeysHold_data() expects for one profile.
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM TIMEPROFILTIMEKODE WHERE TPTK_ANVENDES = 1")),
                 65);
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM TIMEREGEL")), 17);
        QCOMPARE(
            count(c, QStringLiteral("SELECT TR_PRIORITET FROM TIMEREGEL WHERE TR_ID = 17 AND TR_UKEDAG = 7")),
            50);
        // SAF-T code lists.
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM SAFT_CODE_TYPE")), 16);
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM SAFT_CODE")), 76);
        QCOMPARE(
            text(c, QStringLiteral("SELECT SAFT_CO_ENGLISH_NAME FROM SAFT_CODE WHERE SAFT_CO_ID = '12011'")),
            QStringLiteral("Mobile phone apps"));
        // These ids are text and have to be quoted, since a numeric id would lose the leading zero
        // of '04006'.
        QCOMPARE(
            text(c, QStringLiteral("SELECT SAFT_CO_ENGLISH_NAME FROM SAFT_CODE WHERE SAFT_CO_ID = '04006'")),
            QStringLiteral("Food"));
        QCOMPARE(count(c, QStringLiteral("SELECT SAFT_CO_CT_ID FROM SAFT_CODE WHERE SAFT_CO_ID = '13999'")),
                 13);
        // Customer 1.
        QCOMPARE(text(c, QStringLiteral("SELECT KU_NAVN FROM KUNDE WHERE KU_ID = 1")),
                 QStringLiteral("KONTANTKUNDE"));
    }

    void keyboardLayouts_data()
    {
        // The row names give the layouts: 0 is NO, 1 SE, 2 FI, 3 EE and 4 UK. The tag picks the
        // key within a layout, and the same tag can carry other characters or another visibility
        // elsewhere.
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("tag");
        // plain, Shift, AltGr, Alt, Shift+Alt, Shift+AltGr, visible; SP stands for a blank
        QTest::addColumn<QString>("values");
        QTest::newRow("NO letter") << 0 << 10 << QStringLiteral("q Q q q Q Q 1");
        QTest::newRow("NO space") << 0 << 40 << QStringLiteral("SP SP SP SP SP SP 1");
        QTest::newRow("NO key captioned -") << 0 << 43 << QStringLiteral("_ _ _ _ _ _ 1");
        QTest::newRow("NO euro") << 0 << 12 << QStringLiteral("e E € e E € 1");
        QTest::newRow("NO micro") << 0 << 38 << QStringLiteral("m M µ m M M 1");
        QTest::newRow("SE right of L") << 1 << 30 << QStringLiteral("ö Ö ö ö Ö Ö 1");
        QTest::newRow("SE Z") << 1 << 32 << QStringLiteral("z Z 3 z Z 3 1");
        // Read in column order: plain ö, Shift Ö, AltGr ø, Alt ö, Shift+Alt Ö, Shift+AltGr Ø, and
        // visible 1.
        QTest::newRow("FI ö with ø") << 2 << 30 << QStringLiteral("ö Ö ø ö Ö Ø 1");
        QTest::newRow("FI X") << 2 << 33 << QStringLiteral("x X x x X · 1");
        QTest::newRow("FI M") << 2 << 38 << QStringLiteral("m M µ m M - 1");
        QTest::newRow("EE tag 20") << 3 << 20 << QStringLiteral("ä Ä ä ä Ä Ä 1");
        QTest::newRow("EE Õ shown") << 3 << 44 << QStringLiteral("õ Õ õ õ Õ Õ 1");
        // A hidden key still has its row and its characters; only the last value differs from the
        // visible Estonian key with the same tag.
        QTest::newRow("NO Õ hidden") << 0 << 44 << QStringLiteral("õ Õ õ õ Õ Õ 0");
        QTest::newRow("UK Nordic key hidden") << 4 << 31 << QStringLiteral("æ Æ æ æ Æ Æ 0");
        QTest::newRow("UK 4") << 4 << 3 << QStringLiteral("4 4 € 4 4 € 1");
        QTest::newRow("UK domain") << 4 << 46
                                   << QStringLiteral(".co.uk .CO.UK .co.uk .co.uk .CO.UK .CO.UK 1");
        QTest::newRow("SE domain") << 1 << 45 << QStringLiteral(".se .SE .se .se .SE .SE 1");
    }

    void keyboardLayouts()
    {
        QFETCH(int, layout);
        QFETCH(int, tag);
        QFETCH(QString, values);
        upgrade();
        const Rows rows = connection().query(
            QStringLiteral(
                "SELECT KK_Value, KK_ValueShift, KK_valueAltGr, KK_ValueAlt, KK_ValueShiftAlt, "
                "KK_ValueShiftAltGr, Kk_Visible FROM KEYBOARDKEY WHERE Kk_Keyb_ID = ? AND Kk_Tag = ?"),
            {layout, tag});
        // Exactly one row per layout and tag is required before the first row is read, so a
        // duplicate key fails here.
        QCOMPARE(rows.size(), 1);
        QStringList actual;
        for (int c = 0; c < 7; ++c)
            actual.append(rows.value(0, c).toString());
        // The blank separates the values, so a key that types a blank is written SP and replaced
        // only after the split. Empty parts are kept, which means that a doubled blank in the test
        // data adds an element and fails the comparison.
        QStringList wanted = values.split(QLatin1Char(' '));
        for (QString& value : wanted)
            if (value == QLatin1String("SP"))
                value = QStringLiteral(" ");
        QCOMPARE(actual, wanted);
        // Hidden keys count too: each layout tested has 47 rows whether or not all of them are
        // shown.
        QCOMPARE(count(connection(), QStringLiteral("SELECT COUNT(*) FROM KEYBOARDKEY WHERE Kk_Keyb_ID = ?"),
                       {layout}),
                 47);
        QCOMPARE(
            text(connection(), QStringLiteral("SELECT Keyb_SpacekeyCaption FROM KEYBOARD WHERE Keyb_Id = 1")),
            QStringLiteral("MELLANSLAG"));
    }

    void chainReasonsComeOnlyToShopsWhoseNameSaysSo()
    {
        // A base database whose settings row already names the shop.
        connection().execBatch(
            QStringLiteral("CREATE TABLE INNSTILLINGER (IN_DBVERSION float, IN_NAVN varchar(50))"));
        // The row has to be there before upgrade(), because the reasons are added while the
        // scripts run and depend on the name they find. IN_DBVERSION is left NULL, so the database
        // states no version of its own.
        connection().exec(QStringLiteral("INSERT INTO INNSTILLINGER (IN_NAVN) VALUES ('Zulu sko Storgata')"));
        upgrade();
        const QStringList names = {QStringLiteral("GAVE"),
                                   QStringLiteral("KUNDE ANGRET"),
                                   QStringLiteral("BYTTET VARE"),
                                   QStringLiteral("IKKE OVERFØRT TILBUD"),
                                   QStringLiteral("RETUR AV VARE - GAL PRIS"),
                                   QStringLiteral("PERSONALRABATT"),
                                   QStringLiteral("3 FOR 2"),
                                   QStringLiteral("UTLEVERING AV EKSTRAKORT"),
                                   QStringLiteral("FEILSLAG")};
        // Each name must occur exactly once, and passing it as the failure message tells which one
        // was missing or doubled.
        for (const QString& name : names)
            QVERIFY2(count(connection(), QStringLiteral("SELECT COUNT(*) FROM GRUNN WHERE GR_NAVN = ?"),
                           {name}) == 1,
                     qPrintable(name));
        QCOMPARE(count(connection(), QStringLiteral("SELECT COUNT(*) FROM GRUNN WHERE GR_GT_ID = 8")), 3);
        QCOMPARE(count(connection(), QStringLiteral("SELECT COUNT(*) FROM GRUNN WHERE GR_GT_ID = 1")), 2);
        // The 24 reasons of an ordinary shop plus the 9 names above make 33, and counting distinct
        // ids shows that the additions reuse none of the existing ones.
        QCOMPARE(count(connection(), QStringLiteral("SELECT COUNT(DISTINCT GR_ID) FROM GRUNN")), 24 + 9);
    }

    // The view presents both kinds of card in the columns of a discount card. For an employee
    // card, RA_ID is the access card number 9001, while the name and the 15 percent-or-amount
    // discount value come from the employee row.
    void cardViewUnitesDiscountAndEmployeeCards()
    {
        upgrade();
        connection().exec(
            QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_RABATT, AN_RABKUNPAAORDPRIS) "
                           "VALUES ('12', 'Ola', 15, 0)"));
        connection().exec(
            QStringLiteral("INSERT INTO ADGANGSKORT (AK_ID, AK_AN_ID, AK_AKTIV) VALUES ('9001', '12', 0)"));
        connection().exec(
            QStringLiteral("INSERT INTO RABATTKORT (RA_ID, RA_NAVN, RA_RABATT) VALUES ('R1', 'Medlem', 10)"));
        const Rows employee = connection().query(QStringLiteral("SELECT * FROM VKORT WHERE RA_ID = '9001'"));
        QCOMPARE(employee.size(), 1);
        QCOMPARE(employee.value(0, QStringLiteral("AN_ID")).toString(), QStringLiteral("12"));
        QCOMPARE(employee.value(0, QStringLiteral("RA_NAVN")).toString(), QStringLiteral("Ola"));
        QCOMPARE(employee.value(0, QStringLiteral("RA_RABATT")).toDouble(), 15.0);
        QCOMPARE(employee.value(0, QStringLiteral("KortType")).toString(), QStringLiteral("Ansatt kort"));
        QCOMPARE(employee.value(0, QStringLiteral("StatusTekst")).toString(), QStringLiteral("Inaktiv"));
        // The card is stored as 'R1' and looked up as 'r1', so the view must ignore case as well.
        // Its active flag and ordinary-price flag were not given on insert, so 'Aktiv' and 1 are
        // the defaults showing through.
        const Rows card = connection().query(QStringLiteral("SELECT * FROM VKORT WHERE RA_ID = 'r1'"));
        QCOMPARE(card.size(), 1);
        QVERIFY(card.isNull(0, QStringLiteral("AN_ID")));
        QCOMPARE(card.value(0, QStringLiteral("KortType")).toString(), QStringLiteral("Rabatt kort"));
        QCOMPARE(card.value(0, QStringLiteral("StatusTekst")).toString(), QStringLiteral("Aktiv"));
        QCOMPARE(card.value(0, QStringLiteral("RA_KUNPAAORDPRIS")).toInt(), 1);
    }

    void receiptSumViewTotalsTheLines()
    {
        upgrade();
        connection().exec(QStringLiteral("INSERT INTO ORDRE (OR_ID, OR_STATUS) VALUES (1, 0)"));
        connection().exec(
            QStringLiteral("INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_ANTALL, OL_SALGSPRIS, OL_RABATT) "
                           "VALUES (1, 1, 2, 50, 10), (2, 1, 1, 20, NULL), (3, 1, -1, 20, NULL)"));
        QCOMPARE(count(connection(), QStringLiteral("SELECT SumInklMva FROM VORDRESUM WHERE vOs_Or_Id = 1")),
                 90);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included after
// it; without that, the meta-object code the class needs would be missing at link time.
LUMORA_GUILESS_TEST_MAIN(TestSchema)
#include "tst_schema.moc"
