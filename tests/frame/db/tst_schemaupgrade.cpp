/*
 * Runs the database upgrade against a fresh database per test and checks which step scripts run,
 * in what order, and what a failure leaves behind. Most of the scripts are small stand-alone ones
 * held in memory that insert their own number into a table RUN, so that the list read back can be
 * compared with SchemaUpgrade::scriptsFor. The upgrade drives the runner, the runner fetches
 * scripts from the source and takes numbers from the series, and they all work on one connection.
 * Expected messages must be given to the prompter before the call that shows them.
 */
#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/db/SchemaUpgrade.h"
#include "frame/db/ScriptRunner.h"
#include "frame/db/ScriptSource.h"
#include "frame/log/Logger.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QStringList>
#include <QTest>

namespace {

// Keeps the formatted text of logged entries in memory, so that a test can look up which script
// the log named.
class LinesSink final : public ILogSink
{
public:
    void Write(const ILogEntryPtr& entry) override { lines.append(entry->FormatTemplate()); }
    void SyncAndClose() override {}
    QStringList lines;
};

// Both ends are included: range(20, 21) gives 20 and 21.
QList<int> range(int from, int to)
{
    QList<int> steps;
    for (int step = from; step <= to; ++step)
        steps.append(step);
    return steps;
}

} // namespace

class TestSchemaUpgrade : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    // The runner is built while this source is still empty, and the tests add scripts later. It
    // must therefore refer to this very object and not to a copy.
    db::MemoryScriptSource scripts_;
    TLogger logger_;
    std::shared_ptr<LinesSink> sink_;
    ScriptedPrompter prompter_;
    std::unique_ptr<db::NumberSeries> series_;
    std::unique_ptr<db::ScriptRunner> runner_;
    std::unique_ptr<db::SchemaUpgrade> upgrade_;

    db::Connection& connection() { return database_->connection(); }

    // With this step alone there is a settings table and a number series table, but an upgrade
    // from version 0 stops at step 3.
    void addShippedFirstStep()
    {
        const db::ResourceScriptSource shipped;
        scripts_.add(QStringLiteral("dbupgrade1_0_1_X"),
                     *shipped.script(QStringLiteral("dbupgrade1_0_1_X"), connection().engine()));
    }

    // Every step records that it ran; step 1 is the shipped one, which also makes the record table.
    void addRecordingSteps()
    {
        const db::ResourceScriptSource shipped;
        // The dereference needs the step to be among the program's resources for the engine in
        // use.
        QByteArray first = *shipped.script(QStringLiteral("dbupgrade1_0_1_X"), connection().engine());
        // The leading newline keeps GO on a line of its own even if the shipped text ends without
        // one. The table gets its own batch, so it exists before the insert into it is sent.
        first += "\nGO\nCREATE TABLE IF NOT EXISTS RUN (R_STEP int)\nGO\nINSERT INTO RUN (R_STEP) VALUES "
                 "(1)\nGO\n";
        scripts_.add(QStringLiteral("dbupgrade1_0_1_X"), first);
        for (int step = 3; step <= db::SchemaUpgrade::CurrentVersion; ++step) {
            // Step 22 has no script of its own: the expected order there is 21, 20, 23, so script
            // 20 runs twice in a full upgrade. Step 2 has none either, hence the start at 3.
            if (step != 22)
                scripts_.add(
                    db::SchemaUpgrade::scriptName(step),
                    QStringLiteral("INSERT INTO RUN (R_STEP) VALUES (%1)\r\nGO\r\n").arg(step).toUtf8());
        }
    }

    // The message names the target version 285 whichever step failed, followed by the engine's own
    // text. PostgreSQL reports the unquoted table name in lower case, SQLite as it was written.
    QString failedUpgradeMessage()
    {
        return QStringLiteral("Klarte ikke oppgradering til versjon 285 av databasen (%1)")
            .arg(connection().engine() == db::Engine::SQLite
                     ? QStringLiteral("no such table: NO_SUCH_TABLE")
                     : QStringLiteral("relation \"no_such_table\" does not exist"));
    }

    // Returns a list and not a set, because the sequence counts and 20 may occur twice.
    QList<int> recordedSteps()
    {
        const db::Rows rows = connection().query(QStringLiteral("SELECT R_STEP FROM RUN"));
        QList<int> steps;
        for (int i = 0; i < rows.size(); ++i)
            steps.append(rows.value(i, 0).toInt());
        return steps;
    }

    // A database as an older program left it: the first step has run and the version is stored.
    void prepareAtVersion(double version)
    {
        // Needs addRecordingSteps first, since it is the extended step 1 that makes RUN. That step
        // also makes the settings table SetDbVersion writes to, so it has to run before the
        // version is stored. Its own row in RUN is deleted, which leaves RUN to the steps of the
        // upgrade under test.
        runner_->ExecuteScriptResource(QStringLiteral("dbupgrade1_0_1_X"));
        connection().execBatch(QStringLiteral("DELETE FROM RUN"));
        upgrade_->SetDbVersion(version);
    }

private Q_SLOTS:
    void init()
    {
        database_ = std::make_unique<TestDatabase>();
        scripts_ = db::MemoryScriptSource();
        sink_ = std::make_shared<LinesSink>();
        // The logger outlives the single test, so the sink of the test before has to be taken out
        // or it would go on collecting.
        logger_.ClearSinks();
        logger_.AddSink(sink_);
        prompter_ = ScriptedPrompter();
        series_ = std::make_unique<db::NumberSeries>(connection());
        // The lambda looks up series_ when a script asks for a number, not when the runner is
        // built, so the series has to live as long as the runner is used.
        runner_ = std::make_unique<db::ScriptRunner>(
            connection(), scripts_, logger_, [this](const QString& name) { return series_->GetID(name); });
        upgrade_ = std::make_unique<db::SchemaUpgrade>(connection(), *runner_, *series_, prompter_);
        for (const QString& statement : connection().dialect().schemaPrerequisites())
            connection().execBatch(statement);
    }
    void cleanup()
    {
        // Taken down in the reverse order of init: the upgrade uses the runner and the series, and
        // these use the connection that the database owns.
        upgrade_.reset();
        runner_.reset();
        series_.reset();
        database_.reset();
    }

    void stepsForAStoredVersion_data()
    {
        QTest::addColumn<double>("version");
        QTest::addColumn<QList<int>>("expected");
        const QList<int> all = QList<int>{1, 3, 4} + range(5, 21) + QList<int>{20} + range(23, 285);
        QTest::newRow("0") << 0.0 << all;
        // A database at version 4 starts from step 1 again, just like an empty one; 5 is the first
        // version that is taken up where it stands.
        QTest::newRow("4") << 4.0 << all;
        QTest::newRow("5") << 5.0 << range(5, 21) + QList<int>{20} + range(23, 285);
        QTest::newRow("20") << 20.0 << range(20, 21) + QList<int>{20} + range(23, 285);
        // Version 22 begins with script 20, which stands in the place of a step 22.
        QTest::newRow("22") << 22.0 << QList<int>{20} + range(23, 285);
        QTest::newRow("23") << 23.0 << range(23, 285);
        // Up to 26 the step of the stored version is run once more, so 26 begins with 26. From 27
        // on that step counts as done, so 27 begins with 28.
        QTest::newRow("26") << 26.0 << range(26, 285);
        QTest::newRow("27") << 27.0 << range(28, 285);
        QTest::newRow("283") << 283.0 << QList<int>{284, 285};
        QTest::newRow("284") << 284.0 << QList<int>{285};
        // At the current version the list is empty and an upgrade has nothing to run.
        QTest::newRow("285") << 285.0 << QList<int>{};
    }

    void stepsForAStoredVersion()
    {
        QFETCH(double, version);
        QFETCH(QList<int>, expected);
        QCOMPARE(db::SchemaUpgrade::scriptsFor(version), expected);
    }

    void emptyDatabaseRunsEveryStepAndEndsAt285()
    {
        addRecordingSteps();
        // No step has run, so there is no settings table yet; the version must then read as 0 and
        // not raise an error.
        QCOMPARE(upgrade_->GetDbVersion(), 0.0);
        upgrade_->UpgradeDatabase();
        QCOMPARE(recordedSteps(), db::SchemaUpgrade::scriptsFor(0));
        QCOMPARE(upgrade_->GetDbVersion(), 285.0);
        QCOMPARE(prompter_.problems(), QString());
    }

    void storedVersionDecidesTheSteps_data()
    {
        QTest::addColumn<double>("version");
        QTest::newRow("20") << 20.0;
        // 26 and 27 lie on either side of the point where the stored step is no longer repeated.
        QTest::newRow("26") << 26.0;
        QTest::newRow("27") << 27.0;
        QTest::newRow("284") << 284.0;
    }

    void storedVersionDecidesTheSteps()
    {
        QFETCH(double, version);
        addRecordingSteps();
        prepareAtVersion(version);
        QCOMPARE(upgrade_->GetDbVersion(), version);
        upgrade_->UpgradeDatabase();
        QCOMPARE(recordedSteps(), db::SchemaUpgrade::scriptsFor(version));
        QCOMPARE(upgrade_->GetDbVersion(), 285.0);
    }

    void failingStepLeavesNothingOfTheRun()
    {
        addRecordingSteps();
        // The first batch of step 150 succeeds and the second fails, so the rollback has to cover
        // the failing step's own work as well as the steps before it.
        scripts_.add(db::SchemaUpgrade::scriptName(150),
                     "INSERT INTO RUN (R_STEP) VALUES (150)\nGO\nINSERT INTO NO_SUCH_TABLE VALUES (1)\nGO");
        prompter_.expectMessage(failedUpgradeMessage());
        // EAbort and not the database error, because the user has already been shown the message
        // by then.
        QVERIFY_THROWS_EXCEPTION(EAbort, upgrade_->UpgradeDatabase());
        QCOMPARE(prompter_.problems(), QString());
        QVERIFY(!connection().inTransaction());
        QCOMPARE(upgrade_->GetDbVersion(), 0.0);
        // Step 1 created both tables during this run, so their absence shows that table creation
        // is rolled back along with the rows.
        QVERIFY(
            connection().query(connection().dialect().tableExistsQuery(), {QStringLiteral("RUN")}).isEmpty());
        QVERIFY(connection()
                    .query(connection().dialect().tableExistsQuery(), {QStringLiteral("INNSTILLINGER")})
                    .isEmpty());
        // The user's message speaks only of version 285, so the log is where the failing script
        // can be identified.
        QVERIFY2(sink_->lines.join('\n').contains(QStringLiteral("from resource \"dbupgrade1_0_150_X\"")),
                 qPrintable(sink_->lines.join('\n')));
    }

    void failingStepOfAnOlderDatabaseKeepsItsVersion()
    {
        addRecordingSteps();
        prepareAtVersion(100);
        // This row is in place before the upgrade begins. Steps 101 to 149 add theirs and are
        // undone, so the 0 alone must remain: the rollback reaches back to the start of the run
        // and no further.
        connection().execBatch(QStringLiteral("INSERT INTO RUN (R_STEP) VALUES (0)"));
        scripts_.add(db::SchemaUpgrade::scriptName(150), "INSERT INTO NO_SUCH_TABLE VALUES (1)");
        prompter_.expectMessage(failedUpgradeMessage());
        QVERIFY_THROWS_EXCEPTION(EAbort, upgrade_->UpgradeDatabase());
        QCOMPARE(prompter_.problems(), QString());
        QCOMPARE(upgrade_->GetDbVersion(), 100.0);
        QCOMPARE(recordedSteps(), QList<int>{0});
    }

    void missingStepScriptFailsTheUpgradeWithItsName()
    {
        addShippedFirstStep();
        // Step 1 is present and step 3 comes next, so 3 is the first name that cannot be found.
        prompter_.expectMessage(
            QStringLiteral("Klarte ikke oppgradering til versjon 285 av databasen "
                           "(Databaseskriptet dbupgrade1_0_3_X finnes ikke i programmet)"));
        QVERIFY_THROWS_EXCEPTION(EAbort, upgrade_->UpgradeDatabase());
        QCOMPARE(prompter_.problems(), QString());
    }

    void versionIsWrittenWithADecimalPointWhateverTheLocale()
    {
        // A default-constructed QLocale takes the current default, which is put back before the
        // comparisons, since a failing one returns from the method at once.
        const QLocale saved;
        // Norwegian writes 26.5 as "26,5", which would not do as a number in SQL.
        QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        addShippedFirstStep();
        runner_->ExecuteScriptResource(QStringLiteral("dbupgrade1_0_1_X"));
        upgrade_->SetDbVersion(26.5);
        QLocale::setDefault(saved);
        QCOMPARE(upgrade_->GetDbVersion(), 26.5);
        // Read back as text to see what the column holds; startsWith allows for trailing zeros
        // such as "26.50".
        const db::Rows rows = connection().query(
            QStringLiteral("SELECT CAST(IN_DBVERSION AS varchar(20)) AS V FROM INNSTILLINGER"));
        QVERIFY2(rows.first(QStringLiteral("V")).toString().startsWith(QStringLiteral("26.5")),
                 qPrintable(rows.first(QStringLiteral("V")).toString()));
    }

    void shippedFirstStepGivesSettingsRowNumberSeriesAndStoredFiles()
    {
        addShippedFirstStep();
        runner_->ExecuteScriptResource(QStringLiteral("dbupgrade1_0_1_X"));
        // The second run must neither fail on what the first made nor add another settings row.
        runner_->ExecuteScriptResource(QStringLiteral("dbupgrade1_0_1_X"));
        const db::Rows settings = connection().query(QStringLiteral("SELECT * FROM INNSTILLINGER"));
        QCOMPARE(settings.size(), 1);
        QCOMPARE(settings.first(QStringLiteral("IN_NUMMERSERIER_SYNKRONISERT")).toInt(), 1);
        // Taking a number moves the series on, and case does not matter in its name: OR_ID gives 1
        // and or_id gives 2 from the same series.
        QCOMPARE(series_->GetID(QStringLiteral("OR_ID")), 1);
        QCOMPARE(series_->GetID(QStringLiteral("or_id")), 2);
        connection().exec(
            QStringLiteral(
                "INSERT INTO BINARYOBJECT (BO_ID, BO_TYPE, BO_OBJECT, BO_DATETIME, BO_DIRECTION, BO_STATUS) "
                "VALUES (?, ?, ?, ?, ?, ?)"),
            {1, QStringLiteral("LUMORAPOS.INI"), QByteArray("\x00\x01[General]", 11),
             QDateTime::currentDateTime(), true, 0});
        QCOMPARE(connection()
                     .query(QStringLiteral("SELECT BO_OBJECT FROM BINARYOBJECT"))
                     .first(QStringLiteral("BO_OBJECT"))
                     .toByteArray(),
                 QByteArray("\x00\x01[General]", 11));
    }

    void defaultsScriptRunsThenTheReceiptSeriesRule()
    {
        addShippedFirstStep();
        runner_->ExecuteScriptResource(QStringLiteral("dbupgrade1_0_1_X"));
        // The condition keeps a second run from inserting the series again.
        scripts_.add(
            QStringLiteral("check_db"),
            "INSERT INTO LEDIGID (LI_ATTRIBUTT, LI_NESTELEDIGEID)\n"
            "SELECT 'OR_ID', 500 WHERE NOT EXISTS (SELECT 1 FROM LEDIGID WHERE LI_ATTRIBUTT = 'OR_ID')");
        // The series for drafts and cancelled receipts are derived from OR_ID: 500 + 1000000 =
        // 1000500 and 500 + 10000000 = 10000500. The second call must leave these numbers as they
        // are.
        upgrade_->ApplyDefaultsScript();
        upgrade_->ApplyDefaultsScript();
        QCOMPARE(series_->nextFree(QStringLiteral("OR_ID")), 500);
        QCOMPARE(series_->nextFree(QStringLiteral("OR_ID_DRAFT")), 1000500);
        QCOMPARE(series_->nextFree(QStringLiteral("OR_ID_CANCELLED")), 10000500);
    }

    void shippedScriptsUpgradeAnEmptyDatabaseAndTheDefaultsFollow()
    {
        const db::ResourceScriptSource shipped;
        // A runner of its own, since the one from init reads the in-memory source. The shipped
        // source is declared first and so outlives it.
        db::ScriptRunner runner(connection(), shipped, logger_,
                                [this](const QString& name) { return series_->GetID(name); });
        db::SchemaUpgrade upgrade(connection(), runner, *series_, prompter_);
        upgrade.UpgradeDatabase();
        QCOMPARE(upgrade.GetDbVersion(), 285.0);
        upgrade.ApplyDefaultsScript();
        upgrade.ApplyDefaultsScript();
        // The version is already 285, so this run has no steps left.
        upgrade.UpgradeDatabase();
        QCOMPARE(upgrade.GetDbVersion(), 285.0);
        QCOMPARE(prompter_.problems(), QString());
        // The shipped scripts decide where OR_ID starts, so the distance between the series is
        // checked and not fixed numbers.
        QVERIFY(series_->nextFree(QStringLiteral("OR_ID_DRAFT")) >=
                series_->nextFree(QStringLiteral("OR_ID")) + 1000000);
    }

    void failingDefaultsScriptRaises()
    {
        scripts_.add(QStringLiteral("check_db"), "INSERT INTO NO_SUCH_TABLE VALUES (1)");
        // Here the database error itself reaches the caller, unlike the upgrade, which shows a
        // message and raises EAbort.
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, upgrade_->ApplyDefaultsScript());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
