#pragma once

#include "frame/Clock.h"
#include "frame/db/DatabaseBackup.h"

#include <atomic>
#include <memory>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

class IniAccess;
class Prompter;
class QThread;
class TLogger;

namespace db {

class Connection;

// When a backup job runs: every day from its start time, once or every n minutes or hours until midnight.
struct BackupSchedule
{
    enum SubDayType
    {
        OnceADay = 1,
        Minutes = 4,
        Hours = 8
    };

    int subDayType = OnceADay;
    int subDayInterval = 1;
    QDate activeFrom;
    QTime startTime = QTime(23, 0);

    // "FrequencySubDay", "FrequencySubDayInterval" and "StartTime" (hhmmss) of the section, active from
    // today.
    static BackupSchedule fromIni(const IniAccess& ini, const QString& section, const QDate& today);
    // The first run after the moment.
    QDateTime nextRunAfter(const QDateTime& moment) const;
};

// A backup job with its one step and its schedule.
struct BackupJob
{
    QString name;
    QString scheduleName;
    QString stepName;
    QString database;
    BackupPlan plan; // the step's command
    BackupSchedule schedule;
};

// The till's backup jobs, kept in a file beside the program so that they outlive the program's run the
// way a database server keeps its jobs.
class BackupJobStore
{
public:
    explicit BackupJobStore(QString file);
    QList<BackupJob> jobs() const;
    // Replaces the job of the same name, or adds it.
    void save(const BackupJob& job);

private:
    QString file_;
};

// Creates or updates backup job 1 (section "Backup") or, for any other number, job 2 ("Backup2") of the
// connection's database. Raises "Katalog for sikkerhetskopi %s eksisterer ikke" for a missing folder.
BackupJob CreateJobSchedule(int job, const IniAccess& ini, Connection& connection, BackupJobStore& store,
                            Prompter& prompter, const Clock& clock = SystemClock::instance());

// Runs the stored jobs when their time comes; the program's timer calls tick(). The backups run on a
// worker thread of their own, one job after another and each with its own connection from the data link,
// so that the thread that ticks goes on while a copy or a pg_dump takes its time. Each result is logged
// on the ticking thread when the backup has ended.
class BackupScheduler : public QObject
{
    Q_OBJECT

public:
    BackupScheduler(const BackupJobStore& store, const DatabaseBackup& backup, DataLink link, TLogger& logger,
                    const Clock& clock = SystemClock::instance(), QObject* parent = nullptr);
    // A pg_dump still running is stopped, and the worker is waited for.
    ~BackupScheduler() override;
    // Takes the stored jobs again; the next runs count from now.
    void reload();
    // Starts the jobs whose time has come, unless backups still run: those jobs then start at the first
    // tick after them.
    void tick();
    bool running() const { return worker_ != nullptr; }

Q_SIGNALS:
    // A job's backup has ended; error is empty when the file was written.
    void backupEnded(const QString& jobName, const QString& error);

private:
    struct Planned
    {
        BackupJob job;
        QDateTime next;
    };

    void runOnWorker(const QList<BackupJob>& jobs);
    void report(const BackupJob& job, const QString& error);
    void workerEnded();

    const BackupJobStore& store_;
    const DatabaseBackup& backup_;
    DataLink link_;
    TLogger& logger_;
    const Clock& clock_;
    QList<Planned> planned_;
    std::unique_ptr<QThread> worker_;
    std::atomic_bool stop_ = false;
};

} // namespace db
