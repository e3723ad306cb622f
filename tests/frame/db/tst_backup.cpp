/*
 * Tests backing up a database: which plan comes out of an ini section, whether the written file
 * holds a consistent set of rows, and what is left on disk when writing fails. Before each test
 * init() makes a fresh database and temporary folder and sets that folder as the program folder.
 * The tests that write through a plan fill table T with fillRows(), get the plan from planInto(),
 * and hand it with a data link to DatabaseBackup::write(). Reading the copy back is done one way
 * for SQLite and another for PostgreSQL, so those two tests skip on the other engine.
 */
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/db/DatabaseBackup.h"
#include "frame/db/ErrorReporter.h"
#include "frame/ProgramFolder.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <thread>

namespace {

class CollectingReporter final : public db::ErrorReporter
{
public:
    // Appends, so descriptions from several calls add up, and an empty list at the end means that
    // no description arrived.
    void report(const QStringList& descriptions) override { reported += descriptions; }
    QStringList reported;
};

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<QTemporaryDir> folderOwner_;
    // A plain view of folderOwner_, set in init(). It dangles once cleanup() has reset the owner,
    // until the next init() sets it again.
    QTemporaryDir* folder_ = nullptr;

    db::Connection& connection() { return database_->connection(); }

    // Gives T the unbroken ids 1 to rows, so a test can judge a copy by its count, lowest and
    // highest id alone. It can run once per database, as CREATE TABLE fails when T is there
    // already.
    void fillRows(int rows)
    {
        connection().execBatch(QStringLiteral("CREATE TABLE T (T_ID int PRIMARY KEY, T_TEKST varchar(20))"));
        // One transaction around the loop makes the rows visible to other connections together, at
        // the commit.
        db::Transaction transaction(connection());
        for (int i = 1; i <= rows; ++i)
            connection().exec(QStringLiteral("INSERT INTO T VALUES (?, ?)"),
                              {i, QStringLiteral("rad %1").arg(i)});
        transaction.commit();
    }

    // Nothing has written this ini file in the new folder, so the plan shows what
    // GenerateBackupPlan() falls back on when the section is absent.
    db::BackupPlan planInto(const QString& folder)
    {
        IniFile ini(QDir(folder_->path()).filePath(QStringLiteral("LumoraPOS.ini")));
        return db::GenerateBackupPlan(ini, QStringLiteral("Backup"), folder, connection());
    }

private Q_SLOTS:
    void init()
    {
        database_ = std::make_unique<TestDatabase>();
        folderOwner_ = std::make_unique<QTemporaryDir>();
        folder_ = folderOwner_.get();
        ProgramFolder::setPath(folder_->path());
    }
    void cleanup()
    {
        database_.reset();
        folderOwner_.reset();
        ProgramFolder::setPath(QString());
    }

    void planNamesTheFileAfterTheDatabaseInTheFolder()
    {
        const db::BackupPlan plan = planInto(folder_->path());
        const QString database = db::GetDatabaseName(connection());
        QCOMPARE(plan.file, QDir(folder_->path()).filePath(database + QStringLiteral(".bak")));
        QCOMPARE(plan.setName, QStringLiteral("Komplett sikkerhetskopi av %1").arg(database));
        // With no Init or Action key the plan replaces the earlier file and takes a whole backup,
        // action 0.
        QVERIFY(plan.overwrite);
        QCOMPARE(plan.action, 0);
    }

    // Actions 1 and 3 are kept. A number outside the known ones, such as 2, and text that is no
    // number both fall back to 0 instead of raising an error.
    void planReadsInitAndAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("expected");
        QTest::newRow("changes") << "1" << 1;
        QTest::newRow("log") << "3" << 3;
        QTest::newRow("two counts as whole") << "2" << 0;
        QTest::newRow("text counts as whole") << "x" << 0;
    }

    void planReadsInitAndAction()
    {
        QFETCH(QString, action);
        QFETCH(int, expected);
        IniFile ini(QDir(folder_->path()).filePath(QStringLiteral("LumoraPOS.ini")));
        ini.WriteString(QStringLiteral("Backup2"), QStringLiteral("Action"), action);
        // Init 0 is the opposite of the default, so the overwrite check below fails if the key is
        // not read.
        ini.WriteString(QStringLiteral("Backup2"), QStringLiteral("Init"), QStringLiteral("0"));
        const db::BackupPlan plan =
            db::GenerateBackupPlan(ini, QStringLiteral("Backup2"), folder_->path(), connection());
        QCOMPARE(plan.action, expected);
        QVERIFY(!plan.overwrite);
    }

    void missingFolderIsRefused()
    {
        const QString missing = folder_->path() + QStringLiteral("/nowhere");
        try {
            planInto(missing);
            QFAIL("no error");
        } catch (const Exception& error) {
            // The message shows the folder with a slash added at the end, though the path passed
            // in has none.
            QCOMPARE(error.message(),
                     QStringLiteral("Katalog for sikkerhetskopi %1/ eksisterer ikke").arg(missing));
        }
    }

    // The writer adds one row per transaction with the next id, so a consistent copy has no gaps.
    // A copy taken after id 412 was committed must hold ids 1 to 412 and count 412; a missing or
    // half-copied page would break that match.
    void backupOfALiveDatabaseHoldsEveryCommittedRow()
    {
        fillRows(200);
        std::atomic<bool> stop{false};
        std::atomic<int> committed{200};
        std::thread writer([&] {
            auto own = database_->connect();
            for (int next = 201; !stop; ++next) {
                db::Transaction transaction(*own);
                own->exec(QStringLiteral("INSERT INTO T VALUES (?, ?)"),
                          {next, QStringLiteral("rad %1").arg(next)});
                transaction.commit();
                // Set after the commit, so the number never runs ahead of what the database holds.
                committed = next;
            }
        });
        // Waits until the writer has added 200 rows of its own, so that it is known to be at work
        // when the backup starts.
        while (committed < 400)
            QThread::msleep(1);
        // Read before the backup begins, which makes it a lower limit: these rows must be in the
        // copy, while later ones may or may not be.
        const int before = committed;
        const db::BackupPlan plan = planInto(folder_->path());
        db::DatabaseBackup().write(plan, database_->dataLink());
        // The writer looks at stop between transactions, so an insert under way is committed
        // before join() returns.
        stop = true;
        writer.join();

        db::DataLink restored = database_->dataLink();
        if (connection().engine() == db::Engine::SQLite) {
            restored = db::DataLink::sqlite(plan.file);
        } else {
            // Restored below through pg_restore into a database of its own.
            QSKIP("covered by backupRestoresIntoAnEmptyDatabase on PostgreSQL");
        }
        db::Connection copy(restored);
        const db::Rows rows =
            copy.query(QStringLiteral("SELECT COUNT(*) AS N, MIN(T_ID) AS LO, MAX(T_ID) AS HI FROM T"));
        const int count = rows.first(QStringLiteral("N")).toInt();
        QVERIFY2(count >= before,
                 qPrintable(QStringLiteral("%1 rows, %2 committed before").arg(count).arg(before)));
        QCOMPARE(rows.first(QStringLiteral("LO")).toInt(), 1);
        QCOMPARE(rows.first(QStringLiteral("HI")).toInt(), count);
        QCOMPARE(copy.query(QStringLiteral("PRAGMA integrity_check")).value(0, 0).toString(),
                 QStringLiteral("ok"));
    }

    void backupRestoresIntoAnEmptyDatabase()
    {
        if (connection().engine() != db::Engine::PostgreSQL)
            QSKIP("PostgreSQL only");
        // The extension has to exist before a table can use citext as a column type.
        connection().execBatch(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        connection().execBatch(QStringLiteral("CREATE TABLE N (N_NAVN citext PRIMARY KEY)"));
        connection().exec(QStringLiteral("INSERT INTO N VALUES (?)"), {QStringLiteral("BLÅBÆR")});
        fillRows(50);
        const db::BackupPlan plan = planInto(folder_->path());
        db::DatabaseBackup().write(plan, database_->dataLink());

        // Nothing is created here by hand: the extension, both tables and their rows have to come
        // out of the backup file.
        TestDatabase empty;
        QProcess restore;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The password goes through the environment because postgresConnectionString() leaves it
        // out.
        environment.insert(QStringLiteral("PGPASSWORD"), TestEnvironment::postgresPassword());
        restore.setProcessEnvironment(environment);
        // Without --exit-on-error pg_restore goes on past a failed statement, and --no-owner lets
        // the objects belong to the connecting user.
        restore.start(QStringLiteral("pg_restore"),
                      {QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error"),
                       QStringLiteral("--dbname"), db::postgresConnectionString(empty.dataLink()),
                       plan.file});
        QVERIFY(restore.waitForFinished(60000));
        QVERIFY2(restore.exitCode() == 0, restore.readAllStandardError().constData());
        QCOMPARE(empty.connection()
                     .query(QStringLiteral("SELECT COUNT(*) AS N FROM T"))
                     .first(QStringLiteral("N"))
                     .toInt(),
                 50);
        // The row was stored as BLÅBÆR and is sought as blåbær. It is found only if the column
        // came back as citext, which ignores case, and the letters outside ASCII survived.
        QCOMPARE(
            empty.connection()
                .query(QStringLiteral("SELECT N_NAVN FROM N WHERE N_NAVN = ?"), {QStringLiteral("blåbær")})
                .size(),
            1);
    }

    void failedBackupLeavesTheEarlierOneAsItWas()
    {
        fillRows(5);
        const db::BackupPlan plan = planInto(folder_->path());
        {
            // The inner scope closes the file, so its bytes are on disk before the backup starts.
            QFile earlier(plan.file);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier backup");
        }
        // Each engine is made to fail in its own way. For SQLite a folder with something in it
        // takes the name of the .partial file, so no file can be opened there; for PostgreSQL the
        // login is refused.
        db::DataLink broken = database_->dataLink();
        if (broken.engine() == db::Engine::SQLite)
            QVERIFY(QDir().mkpath(plan.file + QStringLiteral(".partial/blocked")));
        else
            broken.setValue(QStringLiteral("Password"), QStringLiteral("wrong"));
        try {
            db::DatabaseBackup().write(plan, broken);
            QFAIL("no error");
        } catch (const Exception& error) {
            QVERIFY2(error.message().startsWith(
                         QStringLiteral("Sikkerhetskopien %1 ble ikke tatt: ").arg(plan.file)),
                     qPrintable(error.message()));
            // The password in the link must not show up in a message meant for the user.
            QVERIFY(!error.message().contains(QStringLiteral("wrong")));
        }
        QFile earlier(plan.file);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier backup"));
    }

    void immediateBackupWritesBesideTheProgramAndReportsNothing()
    {
        fillRows(3);
        CollectingReporter reporter;
        connection().setReporter(&reporter);
        db::BackupAndOptimizeSQLDatabase(connection(), db::DatabaseBackup());
        // The connection outlives the local reporter, and a failing check returns at once, so the
        // pointer is cleared before the checks.
        connection().setReporter(nullptr);
        QVERIFY2(reporter.reported.isEmpty(), qPrintable(reporter.reported.join(QLatin1Char(10))));
        QVERIFY(QFileInfo::exists(
            ProgramFolder::filePath(db::GetDatabaseName(connection()) + QStringLiteral(".bak"))));
    }

    void connectionStringQuotesEveryValue()
    {
        const db::DataLink link =
            db::DataLink::postgres(QStringLiteral("db"), 5433, QStringLiteral("a' host=evil"),
                                   QStringLiteral("kas\\se"), QStringLiteral("secret"));
        // Text values stand in single quotes with a backslash before each quote and backslash.
        // Unescaped, the quote in a' host=evil would end the database name and the rest would be
        // read as a second host setting. The port is a plain number, and the password is absent.
        QCOMPARE(db::postgresConnectionString(link),
                 QStringLiteral("host='db' port=5433 dbname='a\\' host=evil' user='kas\\\\se'"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestBackup)
#include "tst_backup.moc"
