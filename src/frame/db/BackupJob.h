#pragma once

#include "frame/Clock.h"
#include "frame/db/DatabaseBackup.h"

#include <QDateTime>
#include <QList>
#include <QString>

class IniAccess;
class Prompter;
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

// Runs the stored jobs when their time comes; the program's timer calls tick().
class BackupScheduler
{
public:
    BackupScheduler(const BackupJobStore& store, const DatabaseBackup& backup, DataLink link, TLogger& logger,
                    const Clock& clock = SystemClock::instance());
    // Takes the stored jobs again; the next runs count from now.
    void reload();
    void tick();

private:
    struct Planned
    {
        BackupJob job;
        QDateTime next;
    };

    const BackupJobStore& store_;
    const DatabaseBackup& backup_;
    DataLink link_;
    TLogger& logger_;
    const Clock& clock_;
    QList<Planned> planned_;
};

} // namespace db
