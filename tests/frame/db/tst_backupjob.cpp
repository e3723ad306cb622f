/*
 * Tests scheduled backups: reading a schedule from an ini section, working out the next run,
 * storing jobs, running them in the background, and pointing the agent's schedule file at a new
 * folder. CreateJobSchedule() turns an ini section into a job in a BackupJobStore, and a
 * BackupScheduler over that store starts a due job when tick() is called and reports through
 * backupEnded. Time comes from a ManualClock, so a test sets the clock and then calls tick()
 * itself. The signal and the end of a run are awaited with the QTRY macros, which keep the event
 * loop going.
 */
#include "frame/config/IniFile.h"
#include "frame/db/BackupJob.h"
#include "frame/db/Connection.h"
#include "frame/db/SqlAgentScheduleFile.h"
#include "frame/log/Logger.h"
#include "frame/ProgramFolder.h"
#include "frame/ServiceControl.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// The agent's service: a stop or start takes effect after the given number of status calls.
class AgentService final : public ServiceControl
{
public:
    explicit AgentService(ServiceStatus status)
        : status_(status)
    {}
    ServiceStatus status(const QString& name) override
    {
        // Other names give Unknown, so code that asks for the wrong service does not see the
        // agent's state.
        if (name != QLatin1String("SQLAgent"))
            return ServiceStatus::Unknown;
        // Unknown in pending_ means that no change is under way, and delay_ is then left alone.
        // After stop() sets delay_ to 2, the first status call lowers it to 1 and still gives the
        // old status; the second brings it to 0 and gives Stopped. A caller that does not poll
        // therefore sees the service unchanged.
        if (pending_ != ServiceStatus::Unknown && --delay_ <= 0) {
            status_ = pending_;
            pending_ = ServiceStatus::Unknown;
        }
        return status_;
    }
    bool start(const QString& name) override
    {
        calls.append(QStringLiteral("start ") + name);
        pending_ = ServiceStatus::Running;
        delay_ = 2;
        // True means the request was accepted, not that the service is running yet.
        return true;
    }
    bool stop(const QString& name) override
    {
        calls.append(QStringLiteral("stop ") + name);
        pending_ = ServiceStatus::Stopped;
        delay_ = 2;
        return true;
    }
    QStringList calls;

private:
    ServiceStatus status_;
    ServiceStatus pending_ = ServiceStatus::Unknown;
    int delay_ = 0;
};

// A backup that waits inside, as a long copy or pg_dump would, until the test lets it go on.
class GatedBackup final : public db::DatabaseBackup
{
public:
    // Runs on the scheduler's worker thread while the test thread watches, so the fields are
    // semaphores and atomics; they are mutable because this override is const. The count goes up
    // before inside is released, so a test that has acquired inside already sees this call in it.
    void writeStoppable(const db::BackupPlan& plan, const db::DataLink& link,
                        const std::atomic_bool& stop) const override
    {
        ++calls;
        inside.release();
        // Only a test that never opens the gate gets past it this way.
        gateTimedOut = !gate.tryAcquire(1, 60000);
        DatabaseBackup::writeStoppable(plan, link, stop);
    }

    mutable QSemaphore inside;
    mutable QSemaphore gate;
    // Counts entries into writeStoppable(), not finished backups.
    mutable std::atomic_int calls = 0;
    mutable std::atomic_bool gateTimedOut = false;
};

// Notes the events that reach it.
class EventProbe final : public QObject
{
public:
    // Takes QEvent::User for itself and leaves other events to QObject. handledOn stays null until
    // such an event arrives, so it tells both whether and on which thread it was handled.
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        handledOn = QThread::currentThread();
        return true;
    }
    QThread* handledOn = nullptr;
};

} // namespace

class TestBackupJob : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<IniFile> ini_;
    // The prompter and the clock live as long as the test object, unlike the pointers above, so
    // init() has to put them back to their starting state.
    ScriptedPrompter prompter_;
    ManualClock clock_{QDateTime(QDate(2026, 3, 5), QTime(12, 0))};

    QString path(const QString& name) const { return QDir(folder_->path()).filePath(name); }

private Q_SLOTS:
    void init()
    {
        database_ = std::make_unique<TestDatabase>();
        folder_ = std::make_unique<QTemporaryDir>();
        ProgramFolder::setPath(folder_->path());
        ini_ = std::make_unique<IniFile>(path(QStringLiteral("LumoraPOS.ini")));
        // The folder must exist, since CreateJobSchedule() refuses a BackupPath that does not.
        QDir().mkpath(path(QStringLiteral("Backup")));
        ini_->WriteString(QStringLiteral("Backup"), QStringLiteral("BackupPath"),
                          path(QStringLiteral("Backup")));
        prompter_ = ScriptedPrompter();
        // Noon is eleven hours before the default start time of 23:00, so a job made now is not
        // due until a test moves the clock.
        clock_.set(QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
    }
    void cleanup()
    {
        // Checked here so that it covers each test without a line of its own.
        QCOMPARE(prompter_.problems(), QString());
        ini_.reset();
        database_.reset();
        folder_.reset();
        ProgramFolder::setPath(QString());
    }

    // Values out of range fall back instead of failing. An hourly interval of 30 and a minute
    // interval of 3599 both become 1, while sub-day type 2 becomes 1 and keeps its interval of 5.
    // The start time is read as hours, minutes and seconds in six digits with leading zeros left
    // out: 1000 is 001000, ten past midnight. 256000 would be hour 25 and minute 60, so it gives
    // the default 23:00.
    void scheduleFromTheIniSection_data()
    {
        QTest::addColumn<QString>("subDay");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("expectedInterval");
        QTest::addColumn<QTime>("expectedStart");
        QTest::newRow("defaults") << ""
                                  << ""
                                  << "" << 1 << 1 << QTime(23, 0);
        QTest::newRow("hours, 30 is not below 24") << "8"
                                                   << "30"
                                                   << "000000" << 8 << 1 << QTime(0, 0);
        QTest::newRow("hours, 6") << "8"
                                  << "6"
                                  << "060000" << 8 << 6 << QTime(6, 0);
        QTest::newRow("two means once a day") << "2"
                                              << "5"
                                              << "230000" << 1 << 5 << QTime(23, 0);
        QTest::newRow("minutes, 3599 is too many") << "4"
                                                   << "3599"
                                                   << "101500" << 4 << 1 << QTime(10, 15);
        QTest::newRow("minutes, 15") << "4"
                                     << "15"
                                     << "1000" << 4 << 15 << QTime(0, 10);
        QTest::newRow("bad start time") << "1"
                                        << "1"
                                        << "256000" << 1 << 1 << QTime(23, 0);
    }

    void scheduleFromTheIniSection()
    {
        QFETCH(QString, subDay);
        QFETCH(QString, interval);
        QFETCH(QString, start);
        QFETCH(int, type);
        QFETCH(int, expectedInterval);
        QFETCH(QTime, expectedStart);
        const QString section = QStringLiteral("Backup2");
        // A key is written only when the row has text for it, so the first row tests a section
        // with no keys.
        if (!subDay.isEmpty())
            ini_->WriteString(section, QStringLiteral("FrequencySubDay"), subDay);
        if (!interval.isEmpty())
            ini_->WriteString(section, QStringLiteral("FrequencySubDayInterval"), interval);
        if (!start.isEmpty())
            ini_->WriteString(section, QStringLiteral("StartTime"), start);
        const db::BackupSchedule schedule = db::BackupSchedule::fromIni(*ini_, section, QDate(2026, 3, 5));
        QCOMPARE(schedule.subDayType, type);
        QCOMPARE(schedule.subDayInterval, expectedInterval);
        QCOMPARE(schedule.startTime, expectedStart);
        // No key sets the first day, so it is the date passed in.
        QCOMPARE(schedule.activeFrom, QDate(2026, 3, 5));
    }

    // The next run is strictly later than the given time: 23:00 exactly gives 23:00 tomorrow. A
    // moment before the active day gives the first run on that day, so 2 March 23:30 leads to 5
    // March, not 3 March. Runs within a day start over each morning: every two hours from 06:00
    // ends at 22:00, and the step after it would pass midnight, so the next is 06:00 the day
    // after.
    void nextRun_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QDateTime>("after");
        QTest::addColumn<QDateTime>("expected");
        const QDate day(2026, 3, 5);
        QTest::newRow("daily, later today")
            << 1 << 1 << QDateTime(day, QTime(12, 0)) << QDateTime(day, QTime(23, 0));
        QTest::newRow("daily, at the time means tomorrow")
            << 1 << 1 << QDateTime(day, QTime(23, 0)) << QDateTime(day.addDays(1), QTime(23, 0));
        QTest::newRow("before the active day")
            << 1 << 1 << QDateTime(day.addDays(-3), QTime(23, 30)) << QDateTime(day, QTime(23, 0));
        QTest::newRow("hourly from 06:00")
            << 8 << 2 << QDateTime(day, QTime(12, 30)) << QDateTime(day, QTime(14, 0));
        QTest::newRow("hourly, none left today")
            << 8 << 2 << QDateTime(day, QTime(22, 0)) << QDateTime(day.addDays(1), QTime(6, 0));
        QTest::newRow("every 15 minutes")
            << 4 << 15 << QDateTime(day, QTime(6, 44, 59)) << QDateTime(day, QTime(6, 45));
    }

    void nextRun()
    {
        QFETCH(int, type);
        QFETCH(int, interval);
        QFETCH(QDateTime, after);
        QFETCH(QDateTime, expected);
        db::BackupSchedule schedule;
        schedule.subDayType = type;
        schedule.subDayInterval = interval;
        schedule.activeFrom = QDate(2026, 3, 5);
        // The daily rows count from 23:00 and the hour and minute rows from 06:00, which is where
        // their expected times come from.
        schedule.startTime = type == 1 ? QTime(23, 0) : QTime(6, 0);
        QCOMPARE(schedule.nextRunAfter(after), expected);
    }

    // The job and schedule names are built from the database name, so a second call for the same
    // database finds the first job and replaces it. The changed start time shows that the ini was
    // read again, and the single entry that no copy was added.
    void creatingAJobTwiceUpdatesTheSameJob()
    {
        db::BackupJobStore store(path(QStringLiteral("BackupJobs.json")));
        const db::BackupJob first =
            db::CreateJobSchedule(1, *ini_, database_->connection(), store, prompter_, clock_);
        // 020000 differs from the default 23:00, so the check further down can tell the second
        // version from the first.
        ini_->WriteString(QStringLiteral("Backup"), QStringLiteral("StartTime"), QStringLiteral("020000"));
        db::CreateJobSchedule(1, *ini_, database_->connection(), store, prompter_, clock_);
        const QList<db::BackupJob> jobs = store.jobs();
        QCOMPARE(jobs.size(), 1);
        const QString database = db::GetDatabaseName(database_->connection());
        QCOMPARE(jobs.first().name, QStringLiteral("Sikkerhetskopi av LumoraPOS database %1").arg(database));
        QCOMPARE(jobs.first().scheduleName, QStringLiteral("Sikkerhetskopi plan av %1").arg(database));
        QCOMPARE(jobs.first().stepName, QStringLiteral("Ta sikkerhetskopi"));
        QCOMPARE(jobs.first().schedule.startTime, QTime(2, 0));
        QCOMPARE(jobs.first().plan.file, first.plan.file);
        QCOMPARE(jobs.first().plan.file, path(QStringLiteral("Backup/%1.bak").arg(database)));
    }

    void secondJobIsAJobOfItsOwn()
    {
        db::BackupJobStore store(path(QStringLiteral("BackupJobs.json")));
        // The second job reads its own section, Backup2, and init() fills in just Backup.
        ini_->WriteString(QStringLiteral("Backup2"), QStringLiteral("BackupPath"),
                          path(QStringLiteral("Backup")));
        db::CreateJobSchedule(1, *ini_, database_->connection(), store, prompter_, clock_);
        // Number 7 still gives the second job: the names carry a 2 and the settings come from
        // Backup2.
        const db::BackupJob second =
            db::CreateJobSchedule(7, *ini_, database_->connection(), store, prompter_, clock_);
        QVERIFY(second.name.startsWith(QStringLiteral("Sikkerhetskopi 2 av LumoraPOS database ")));
        QVERIFY(second.scheduleName.startsWith(QStringLiteral("Sikkerhetskopi plan 2 av ")));
        QCOMPARE(store.jobs().size(), 2);
    }

    void missingBackupFolderStopsTheJob()
    {
        db::BackupJobStore store(path(QStringLiteral("BackupJobs.json")));
        ini_->WriteString(QStringLiteral("Backup"), QStringLiteral("BackupPath"),
                          path(QStringLiteral("Nowhere")));
        try {
            db::CreateJobSchedule(1, *ini_, database_->connection(), store, prompter_, clock_);
            QFAIL("no error");
        } catch (const Exception& error) {
            QCOMPARE(error.message(), QStringLiteral("Katalog for sikkerhetskopi %1/ eksisterer ikke")
                                          .arg(path(QStringLiteral("Nowhere"))));
        }
        // The folder is checked before the job is stored, so a refused job leaves no trace in the
        // store.
        QVERIFY(store.jobs().isEmpty());
    }

    // Steps the clock across the start time. One second before 23:00 a tick starts nothing, two
    // seconds after it the job runs, and a further tick at the same time must not run it again, as
    // the next run is then 23:00 tomorrow.
    void schedulerRunsAJobWhenItsTimeComes()
    {
        database_->connection().execBatch(QStringLiteral("CREATE TABLE T (T_ID int)"));
        database_->connection().exec(QStringLiteral("INSERT INTO T VALUES (1)"));
        db::BackupJobStore store(path(QStringLiteral("BackupJobs.json")));
        const db::BackupJob job =
            db::CreateJobSchedule(1, *ini_, database_->connection(), store, prompter_, clock_);
        db::DatabaseBackup backup;
        TLogger logger(clock_);
        db::BackupScheduler scheduler(store, backup, database_->dataLink(), logger, clock_);
        QSignalSpy ended(&scheduler, &db::BackupScheduler::backupEnded);
        clock_.set(QDateTime(QDate(2026, 3, 5), QTime(22, 59, 59)));
        scheduler.tick();
        QVERIFY(!scheduler.running());
        clock_.set(QDateTime(QDate(2026, 3, 5), QTime(23, 0, 2)));
        scheduler.tick();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, HangGuardMs);
        // The signal carries the job name and an error text, which is empty when the backup was
        // written.
        QCOMPARE(ended.first(), (QVariantList{job.name, QString()}));
        QVERIFY(QFileInfo::exists(job.plan.file));
        // Polled rather than checked once, because the signal may arrive a little before the
        // scheduler counts the run as over.
        QTRY_VERIFY_WITH_TIMEOUT(!scheduler.running(), HangGuardMs);
        // With the file gone, a repeated run would show itself by writing it again.
        QFile::remove(job.plan.file);
        scheduler.tick();
        QVERIFY(!scheduler.running());
        QVERIFY(!QFileInfo::exists(job.plan.file));
    }

    // The gate holds the backup still while the test thread goes on. If tick() did the backup
    // itself, it would sit at the gate for a minute, set gateTimedOut, and no event could be
    // handled in between.
    void theTillGoesOnWhileAScheduledBackupRuns()
    {
        db::BackupJobStore store(path(QStringLiteral("BackupJobs.json")));
        const db::BackupJob job =
            db::CreateJobSchedule(1, *ini_, database_->connection(), store, prompter_, clock_);
        GatedBackup backup;
        TLogger logger(clock_);
        // Declared after the store, the backup and the logger, so it is destroyed before them and
        // its worker cannot outlive what it uses.
        db::BackupScheduler scheduler(store, backup, database_->dataLink(), logger, clock_);
        QStringList order;
        QThread* reportedOn = nullptr;
        // Giving this as context makes the lambda run on the test's own thread even when the
        // signal is sent from another, so order and reportedOn need no lock.
        connect(&scheduler, &db::BackupScheduler::backupEnded, this,
                [&](const QString&, const QString& error) {
                    order.append(error.isEmpty() ? QStringLiteral("backup written") : error);
                    reportedOn = QThread::currentThread();
                });
        clock_.set(QDateTime(QDate(2026, 3, 5), QTime(23, 0, 2)));
        scheduler.tick();
        // From here on the worker is known to stand inside the backup, waiting at the gate.
        QVERIFY(backup.inside.tryAcquire(1, 60000));

        EventProbe probe;
        // Stands in for the work of a till: a posted event is handled only if this thread's event
        // loop is free to run.
        QCoreApplication::postEvent(&probe, new QEvent(QEvent::User));
        QTRY_VERIFY_WITH_TIMEOUT(probe.handledOn, HangGuardMs);
        order.append(QStringLiteral("event handled"));
        QCOMPARE(order, QStringList{QStringLiteral("event handled")}); // before the backup ended
        QCOMPARE(probe.handledOn, QThread::currentThread());
        QVERIFY(scheduler.running());
        // A day later, at 23:00:02 on 6 March, the next run is due while the first still waits at
        // the gate. The tick must leave it for later, so the count stays at 1.
        clock_.advanceSecs(60 * 60 * 24);
        scheduler.tick(); // a backup at a time
        QCOMPARE(backup.calls.load(), 1);

        backup.gate.release();
        QTRY_COMPARE_WITH_TIMEOUT(order, (QStringList{"event handled", "backup written"}), HangGuardMs);
        QVERIFY(!backup.gateTimedOut);
        QCOMPARE(reportedOn, QThread::currentThread());
        QVERIFY(QFileInfo::exists(job.plan.file));
        QTRY_VERIFY_WITH_TIMEOUT(!scheduler.running(), HangGuardMs);
        scheduler.tick(); // the run left waiting starts now
        QVERIFY(scheduler.running());
        // The permit is kept if the worker has not reached the gate yet, so it does not matter
        // which of them comes first.
        backup.gate.release();
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), 3, HangGuardMs);
        QCOMPARE(backup.calls.load(), 2);
    }

    void aFailedBackupIsReportedWithItsReason()
    {
        db::BackupJobStore store(path(QStringLiteral("BackupJobs.json")));
        const db::BackupJob job =
            db::CreateJobSchedule(1, *ini_, database_->connection(), store, prompter_, clock_);
        // Removed after the job was made, because CreateJobSchedule() would refuse a missing
        // folder. The failure then comes while writing, on the scheduled run.
        QVERIFY(QDir(path(QStringLiteral("Backup"))).removeRecursively());
        db::DatabaseBackup backup;
        TLogger logger(clock_);
        db::BackupScheduler scheduler(store, backup, database_->dataLink(), logger, clock_);
        QSignalSpy ended(&scheduler, &db::BackupScheduler::backupEnded);
        clock_.set(QDateTime(QDate(2026, 3, 5), QTime(23, 0, 2)));
        scheduler.tick();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, HangGuardMs);
        // The second argument of the signal is the error text, which names the file with the
        // separators of the platform.
        QVERIFY2(
            ended.first().at(1).toString().startsWith(QStringLiteral("Sikkerhetskopien %1 ble ikke tatt: ")
                                                          .arg(QDir::toNativeSeparators(job.plan.file))),
            qPrintable(ended.first().at(1).toString()));
        QVERIFY(!QFileInfo::exists(job.plan.file));
    }

    // Destroying the scheduler during a dump must end the process, return, and leave neither the
    // backup nor its .partial file behind.
    void aPgDumpStillRunningAtTheEndIsStopped()
    {
        if (TestEnvironment::engine() != TestEnvironment::Engine::PostgreSQL)
            QSKIP("PostgreSQL only");
        // A pg_dump that never ends by itself.
        const QString standIn = path(QStringLiteral("pg_dump"));
        QFile script(standIn);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // cat waits for input, so it does not end while its input stays open. exec puts it in
        // place of the shell, so stopping the started process stops cat itself and leaves no child
        // running.
        script.write("#!/bin/sh\nexec cat >/dev/null\n");
        // Closed before it is run, since Linux refuses to execute a file that is still open for
        // writing.
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        db::BackupJobStore store(path(QStringLiteral("BackupJobs.json")));
        const db::BackupJob job =
            db::CreateJobSchedule(1, *ini_, database_->connection(), store, prompter_, clock_);
        db::DatabaseBackup backup(standIn);
        TLogger logger(clock_);
        // Held by pointer so that the test chooses the moment of destruction, in the middle of the
        // run.
        auto scheduler =
            std::make_unique<db::BackupScheduler>(store, backup, database_->dataLink(), logger, clock_);
        clock_.set(QDateTime(QDate(2026, 3, 5), QTime(23, 0, 2)));
        scheduler->tick();
        QVERIFY(scheduler->running());
        scheduler.reset();
        QVERIFY(!QFileInfo::exists(job.plan.file));
        QVERIFY(!QFileInfo::exists(job.plan.file + QStringLiteral(".partial")));
    }

    void agentScheduleFilePointsAtTheFolderWhileTheAgentIsStopped()
    {
        QFile xml(path(QStringLiteral("Schedules.xml")));
        QVERIFY(xml.open(QIODevice::WriteOnly));
        // Two schedules hold the parameter, one with an old folder and one with an empty Value
        // element, and both must get the new folder. Retention is there to show that other
        // parameters keep their value.
        xml.write("<Schedules><Schedule><ActionParameters>"
                  "<ActionParameter><Name>Retention</Name><Value>7</Value></ActionParameter>"
                  "<ActionParameter><Name>Backup Folder</Name><Value>C:\\old</Value></ActionParameter>"
                  "</ActionParameters></Schedule>"
                  "<Schedule><ActionParameters><ActionParameter><Name>Backup "
                  "Folder</Name><Value/></ActionParameter>"
                  "</ActionParameters></Schedule></Schedules>");
        xml.close();
        AgentService agent(ServiceStatus::Running);
        // The last argument is called instead of sleeping and moves the manual clock on, so
        // waiting for the agent to stop and start takes no real time.
        QVERIFY(db::SetSQLAgentBackupFolder(QStringLiteral("/srv/backup/"), prompter_, agent, QString(),
                                            clock_, [this](int ms) { clock_.advanceMSecs(ms); }));
        // The agent was running, so it is stopped first and started again afterwards, once each.
        QCOMPARE(agent.calls, (QStringList{"stop SQLAgent", "start SQLAgent"}));
        QVERIFY(xml.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(xml.readAll());
        QCOMPARE(text.count(QStringLiteral("/srv/backup/")), 2);
        QVERIFY(text.contains(QStringLiteral("<Value>7</Value>")));
    }

    // Whether the parameter is there is settled before the agent is touched: the call returns
    // false, the service gets no stop or start, and the file stays the same byte for byte.
    void agentScheduleFileWithoutTheParameterIsLeftAlone()
    {
        QFile xml(path(QStringLiteral("Schedules.xml")));
        QVERIFY(xml.open(QIODevice::WriteOnly));
        const QByteArray original =
            "<Schedules><Schedule><ActionParameters><ActionParameter><Name>Retention</Name>"
            "<Value>7</Value></ActionParameter></ActionParameters></Schedule></Schedules>";
        xml.write(original);
        xml.close();
        AgentService agent(ServiceStatus::Running);
        QVERIFY(!db::SetSQLAgentBackupFolder(QStringLiteral("/srv/backup/"), prompter_, agent, QString(),
                                             clock_, [this](int ms) { clock_.advanceMSecs(ms); }));
        QVERIFY(agent.calls.isEmpty());
        QVERIFY(xml.open(QIODevice::ReadOnly));
        QCOMPARE(xml.readAll(), original);
    }
};

// A class with Q_OBJECT in a .cpp file needs its moc output included after the class, which is why
// the include stands last.
LUMORA_GUILESS_TEST_MAIN(TestBackupJob)
#include "tst_backupjob.moc"
