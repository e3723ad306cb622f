/*
 * Checks the start-up path that finds the data link, gets the server running and creates the shop
 * database if it is missing. ServerCheck receives its prompter, services, clock and pause function
 * from outside, so the tests answer the questions and let time pass without waiting. The states
 * and disk space are tested with a scripted server, and the file handling with real files in a
 * temporary program folder. Questions must be queued before the call, and cleanup fails a test
 * whose questions did not match what was asked.
 */
#include "frame/db/Connection.h"
#include "frame/db/ServerCheck.h"
#include "frame/ProgramFolder.h"
#include "frame/ServiceControl.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Knows no service and can start or stop none, so the checks made with it cannot lean on the
// operating system's services.
class NoServices final : public ServiceControl
{
public:
    ServiceStatus status(const QString&) override { return ServiceStatus::Unknown; }
    bool start(const QString&) override { return false; }
    bool stop(const QString&) override { return false; }
};

// Reports one fixed status, which a start does not change, and notes the names it was asked to
// start.
class RecordingServices final : public ServiceControl
{
public:
    explicit RecordingServices(ServiceStatus status)
        : status_(status)
    {}
    ServiceStatus status(const QString&) override { return status_; }
    bool start(const QString& name) override
    {
        started.append(name);
        return true;
    }
    bool stop(const QString&) override { return false; }
    QStringList started;

private:
    ServiceStatus status_;
};

// A server whose states come from a script: each state() call takes the next one, the last one stays.
class ScriptedServer final : public db::DatabaseServer
{
public:
    // Must hold at least one state before state() is called. With Stopped and Running, the first
    // call gives Stopped and takes it off the list; all later calls give Running.
    QList<db::ServerState> states;
    QStringList calls;
    // True by default, so a test that needs a missing database has to clear it; createDatabase
    // sets it again.
    bool exists = true;
    QString storage;

    QString serverName() const override { return QStringLiteral("KASSE1"); }
    QString databaseName() const override { return QStringLiteral("LumoraPOS"); }
    db::ServerState state() override { return states.size() > 1 ? states.takeFirst() : states.first(); }
    void resume() override { calls.append(QStringLiteral("resume")); }
    void start() override { calls.append(QStringLiteral("start")); }
    bool databaseExists() override { return exists; }
    void createDatabase() override
    {
        calls.append(QStringLiteral("create"));
        exists = true;
    }
    QString storagePath() const override { return storage; }
};

} // namespace

class TestServerCheck : public QObject
{
    Q_OBJECT

private:
    // One folder serves all the tests, which is why init removes the files a test before may have
    // left.
    QTemporaryDir folder_;
    ScriptedPrompter prompter_;
    NoServices services_;
    ManualClock clock_;
    std::unique_ptr<db::ServerCheck> check_;
    int pauses_ = 0;

    QString dataLinkPath() const { return QDir(folder_.path()).filePath(QStringLiteral("LumoraPOS.UDL")); }

private Q_SLOTS:
    void init()
    {
        ProgramFolder::setPath(folder_.path());
        // A left-over data link or database would keep the questions about missing files from
        // being asked.
        QFile::remove(dataLinkPath());
        QFile::remove(QDir(folder_.path()).filePath(QStringLiteral("LumoraPOS.db")));
        prompter_ = ScriptedPrompter();
        pauses_ = 0;
        // Stands in for sleeping: it moves the clock that the check reads, so a wait of seconds
        // ends at once, and counts the pauses for the test of the time limit.
        check_ = std::make_unique<db::ServerCheck>(prompter_, services_, clock_, [this](int ms) {
            ++pauses_;
            clock_.advanceMSecs(ms);
        });
    }
    void cleanup()
    {
        QCOMPARE(prompter_.problems(), QString());
        // The program folder is global to the process, so the override is taken back.
        ProgramFolder::setPath(QString());
    }

    void missingDataLinkAnsweredYesWritesALocalDatabaseAndCreatesIt()
    {
        const QString file = QDir(folder_.path()).filePath(QStringLiteral("LumoraPOS.db"));
        // The order matters: the missing data link is asked about first, and the database it then
        // points to second.
        prompter_
            .expectQuestion(
                QStringLiteral("The file LumoraPOS.udl is missing. Do you want it to be created?"), true)
            .expectQuestion(QStringLiteral("Vil du opprette en ny database (%1) på server %2 ?")
                                .arg(file, QSysInfo::machineHostName()),
                            true);
        QStringList setUp;
        // The setup gets the link to the new database. A list is kept, so a second call would show
        // up as a second entry.
        check_->setNewDatabaseSetup([&](const db::DataLink& link) { setUp.append(link.sqliteFile()); });
        QVERIFY(check_->CheckSQLServer(false));
        const db::DataLink written = db::DataLink::read(dataLinkPath());
        QCOMPARE(written.engine(), db::Engine::SQLite);
        QCOMPARE(written.sqliteFile(), file);
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(setUp, QStringList{file});
    }

    void missingDataLinkAnsweredNoEndsTheStart()
    {
        prompter_.expectQuestion(
            QStringLiteral("The file LumoraPOS.udl is missing. Do you want it to be created?"), false);
        QVERIFY_THROWS_EXCEPTION(EAbort, check_->CheckSQLServer(false));
        // After a no, no data link may be left behind, or the next start would no longer ask.
        QVERIFY(!QFileInfo::exists(dataLinkPath()));
    }

    void newDatabaseAnsweredNoEndsTheStart()
    {
        // The link holds a bare file name, while the question is expected with the full path: a
        // relative database file is taken from the program folder.
        db::DataLink::sqlite(QStringLiteral("Butikk.db")).write(dataLinkPath());
        prompter_.expectQuestion(
            QStringLiteral("Vil du opprette en ny database (%1) på server %2 ?")
                .arg(QDir(folder_.path()).filePath(QStringLiteral("Butikk.db")), QSysInfo::machineHostName()),
            false);
        QVERIFY_THROWS_EXCEPTION(EAbort, check_->CheckSQLServer(false));
        QVERIFY(!QFileInfo::exists(QDir(folder_.path()).filePath(QStringLiteral("Butikk.db"))));
    }

    void dataLinkWithoutDataSourceIsRefused()
    {
        // The provider is named but the data source is empty. No question is queued, so the check
        // has to stop with the error before it asks anything.
        db::DataLink::fromInitString(QStringLiteral("Provider=SQLite;Data Source=")).write(dataLinkPath());
        try {
            check_->CheckSQLServer(false);
            QFAIL("no error");
        } catch (const Exception& error) {
            QCOMPARE(error.message(), QStringLiteral("Sjekk at filen LumoraPOS.UDL er korrekt"));
        }
    }

    void dataLinkFileIsFoundWhateverTheCaseOfItsName()
    {
        db::DataLink::sqlite(QStringLiteral("LumoraPOS.db"))
            .write(QDir(folder_.path()).filePath(QStringLiteral("lumorapos.udl")));
        // The database has to exist beforehand, otherwise the check would ask whether to create
        // it.
        db::Connection create(
            db::DataLink::sqlite(QDir(folder_.path()).filePath(QStringLiteral("LumoraPOS.db"))), nullptr,
            db::Connection::Missing::Create);
        QVERIFY(check_->CheckSQLServer(false));
        // The lower-case file was used as it is, and no second one was written under the usual
        // spelling.
        QVERIFY(!QFileInfo::exists(dataLinkPath()));
        // init removes the usual spelling only, so this file would be found by the tests that need
        // the data link to be missing.
        QFile::remove(QDir(folder_.path()).filePath(QStringLiteral("lumorapos.udl")));
    }

    void serverStates_data()
    {
        QTest::addColumn<QList<db::ServerState>>("states");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("questions");
        using S = db::ServerState;
        QTest::newRow("running") << QList<S>{S::Running} << QStringList{} << QStringList{};
        // Starting will pass by itself, so the check waits and reads the state again without
        // asking the user.
        QTest::newRow("starting, running within 5 s")
            << QList<S>{S::Starting, S::Starting, S::Starting, S::Running} << QStringList{} << QStringList{};
        QTest::newRow("stopped, started")
            << QList<S>{S::Stopped, S::Running} << QStringList{"start"} << QStringList{};
        QTest::newRow("paused, resumed")
            << QList<S>{S::Paused, S::Running} << QStringList{"resume"} << QStringList{};
        // Two Unknown states lead to one question, so not every reading of the state is put to the
        // user.
        QTest::newRow("unknown, then running after a retry")
            << QList<S>{S::Unknown, S::Unknown, S::Running} << QStringList{}
            << QStringList{"Serveren har status: Ukjent. Prøve igjen?"};
        // A server that is still Starting right after start() is not waited for as above; the user
        // is asked at once, and the retry then finds it running.
        QTest::newRow("stopped, still starting after the start")
            << QList<S>{S::Stopped, S::Starting, S::Running} << QStringList{"start"}
            << QStringList{"Serveren har status: Starter. Prøve igjen?"};
    }

    void serverStates()
    {
        QFETCH(QList<db::ServerState>, states);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, questions);
        ScriptedServer server;
        server.states = states;
        // Every question is answered yes, which means try again.
        for (const QString& question : questions)
            prompter_.expectQuestion(question, true);
        QVERIFY(check_->EnsureSQLServerRunning(server));
        QCOMPARE(server.calls, calls);
    }

    void transitionThatLastsLongerThanFiveSecondsIsAskedAbout()
    {
        ScriptedServer server;
        // The only state never changes, so nothing but the time limit can end the wait.
        server.states = {db::ServerState::Starting};
        prompter_.expectQuestion(QStringLiteral("Serveren har status: Starter. Prøve igjen?"), false);
        QVERIFY_THROWS_EXCEPTION(EAbort, check_->EnsureSQLServerRunning(server));
        // Twenty pauses for the five seconds come to 250 ms each; a change of either number shows
        // up here.
        QCOMPARE(pauses_, 20);
    }

    void diskSpace_data()
    {
        QTest::addColumn<qint64>("free");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("created");
        // Only the sign of free counts: 1 stands for plenty of room and -1 for a size that could
        // not be found out.
        QTest::newRow("enough") << qint64(1) << false << false << true;
        QTest::newRow("unknown, go on") << qint64(-1) << false << true << true;
        QTest::newRow("unknown, stop") << qint64(-1) << false << false << false;
        QTest::newRow("unknown, check skipped") << qint64(-1) << true << false << true;
    }

    void diskSpace()
    {
        QFETCH(qint64, free);
        QFETCH(bool, skip);
        QFETCH(bool, answer);
        QFETCH(bool, created);
        ScriptedServer server;
        server.storage = QStringLiteral("/data/LumoraPOS.db");
        check_->setDiskFreeProbe(
            [free](const QString&) { return free < 0 ? free : db::ServerCheck::NewDatabaseBytes * 2; });
        // The question is expected only when the size is unknown and the check is not skipped. In
        // the other rows an unexpected one would be reported in cleanup.
        if (free < 0 && !skip)
            prompter_.expectQuestion(
                QStringLiteral("Klarte ikke å finne ut ledig displass på /data/LumoraPOS.db\n"
                               "Vil du fortsette installasjonen likevel?"),
                answer);
        // The return value and the call on the server have to agree: false means that nothing was
        // created.
        QCOMPARE(check_->CreateShopDatabase(server, db::DataLink(), skip), created);
        QCOMPARE(server.calls.contains(QStringLiteral("create")), created);
    }

    void tooLittleRoomIsRefused()
    {
        ScriptedServer server;
        server.storage = QStringLiteral("/data/LumoraPOS.db");
        // Room that is known to be too small is an error, with the 1000 bytes in its text; the
        // user gets no choice to go on as with an unknown size.
        check_->setDiskFreeProbe([](const QString&) { return qint64(1000); });
        try {
            check_->CreateShopDatabase(server, db::DataLink(), false);
            QFAIL("no error");
        } catch (const Exception& error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Det er ikke nok ledig diskplass (1000) på stasjon /data/LumoraPOS.db"));
        }
        // The refusal comes before the server is touched.
        QVERIFY(server.calls.isEmpty());
    }

    void postgresDatabaseIsCreatedOnTheServerAfterTheQuestion()
    {
        if (TestEnvironment::engine() != TestEnvironment::Engine::PostgreSQL)
            QSKIP("PostgreSQL only");
        TestDatabase cluster;
        // The process id keeps runs at the same time on one server from using the same database
        // name.
        const QString name = QStringLiteral("lumora_check_%1").arg(QCoreApplication::applicationPid());
        db::DataLink link = cluster.dataLink();
        link.setValue(QStringLiteral("Initial Catalog"), name);
        link.write(dataLinkPath());
        prompter_.expectQuestion(QStringLiteral("Vil du opprette en ny database (%1) på server %2 ?")
                                     .arg(name, link.value(QStringLiteral("Data Source"))),
                                 true);
        QVERIFY(check_->CheckSQLServer(false));
        {
            // The block closes this connection before the database is checked again and dropped.
            db::Connection created(link);
            // The new database must have the citext extension, which is installed per database in
            // PostgreSQL.
            QVERIFY(!created.query(QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = 'citext'"))
                         .isEmpty());
        }
        // No second question is queued: the database exists now, so the check must pass without
        // asking.
        QVERIFY(check_->CheckSQLServer(false));
        // FORCE ends connections that are still open to the database, which would otherwise make
        // the drop fail.
        cluster.connection().execBatch(QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(name));
    }

    void silentLocalPostgresServerIsReadFromItsService_data()
    {
        QTest::addColumn<int>("service");
        QTest::addColumn<int>("state");
        QTest::newRow("stopped") << int(ServiceStatus::Stopped) << int(db::ServerState::Stopped);
        QTest::newRow("paused") << int(ServiceStatus::Paused) << int(db::ServerState::Paused);
        QTest::newRow("starting") << int(ServiceStatus::StartPending) << int(db::ServerState::Starting);
        // A running service without an answer counts as Starting, so the check waits for it and
        // does not try to start it.
        QTest::newRow("running, not answering yet")
            << int(ServiceStatus::Running) << int(db::ServerState::Starting);
        QTest::newRow("no such service") << int(ServiceStatus::Unknown) << int(db::ServerState::Unknown);
    }

    void silentLocalPostgresServerIsReadFromItsService()
    {
        QFETCH(int, service);
        QFETCH(int, state);
        // Nothing listens on port 1 of the loopback address.
        const db::DataLink link =
            db::DataLink::postgres(QStringLiteral("127.0.0.1"), 1, QStringLiteral("Butikk"),
                                   QStringLiteral("kasse"), QStringLiteral("secret"));
        // The status is fixed by the data row, so with no answer on the port the expected state
        // follows from the service alone.
        RecordingServices services(static_cast<ServiceStatus>(service));
        auto server = db::makeDatabaseServer(link, services, QStringLiteral("postgresql"));
        QCOMPARE(int(server->state()), state);
        server->start();
        // The service name given to makeDatabaseServer must be the one that is started, and once
        // only.
        QCOMPARE(services.started, QStringList{QStringLiteral("postgresql")});
    }
};

LUMORA_GUILESS_TEST_MAIN(TestServerCheck)
#include "tst_servercheck.moc"
