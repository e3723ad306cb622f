/*
 * Plans the till's database backups and runs them off the ticking thread. CreateJobSchedule turns
 * an ini section into a BackupJob and stores it as JSON through BackupJobStore; BackupScheduler
 * reads the stored jobs, keeps the next run of each and hands the due ones to a worker thread.
 * Results come back through the event loop, so logging and signals stay on the scheduler's own
 * thread. A job saved while the scheduler lives is planned only after reload.
 */
#include "frame/db/BackupJob.h"
#include "frame/WholeFile.h"

#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/Environment.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace db {

namespace {

const QString kStepName = QStringLiteral("Ta sikkerhetskopi");

QTime startTimeFrom(const QString& text, const QTime& fallback)
{
    bool ok = false;
    // The digits are split as hhmmss: 233015 gives 23 hours, 2330 % 100 = 30 minutes and 15
    // seconds, and 60000 gives 06:00:00. Text that is no number or no time of day, such as 246000,
    // gives the fallback.
    const int value = text.trimmed().toInt(&ok);
    const QTime time(value / 10000, value / 100 % 100, value % 100);
    return ok && value >= 0 && time.isValid() ? time : fallback;
}

// A field added to the job needs its key both here and in fromJson, because save rewrites the
// stored jobs through the two and would otherwise drop it.
QJsonObject toJson(const BackupJob& job)
{
    return {{QStringLiteral("name"), job.name},
            {QStringLiteral("scheduleName"), job.scheduleName},
            {QStringLiteral("stepName"), job.stepName},
            {QStringLiteral("database"), job.database},
            {QStringLiteral("file"), job.plan.file},
            {QStringLiteral("setName"), job.plan.setName},
            {QStringLiteral("overwrite"), job.plan.overwrite},
            {QStringLiteral("action"), job.plan.action},
            {QStringLiteral("subDayType"), job.schedule.subDayType},
            {QStringLiteral("subDayInterval"), job.schedule.subDayInterval},
            {QStringLiteral("activeFrom"), job.schedule.activeFrom.toString(Qt::ISODate)},
            {QStringLiteral("startTime"), job.schedule.startTime.toString(QStringLiteral("HH:mm:ss"))}};
}

BackupJob fromJson(const QJsonObject& object)
{
    BackupJob job;
    job.name = object.value(QStringLiteral("name")).toString();
    job.scheduleName = object.value(QStringLiteral("scheduleName")).toString();
    job.stepName = object.value(QStringLiteral("stepName")).toString();
    job.database = object.value(QStringLiteral("database")).toString();
    job.plan.file = object.value(QStringLiteral("file")).toString();
    job.plan.setName = object.value(QStringLiteral("setName")).toString();
    job.plan.overwrite = object.value(QStringLiteral("overwrite")).toBool(true);
    job.plan.action = object.value(QStringLiteral("action")).toInt();
    job.schedule.subDayType = object.value(QStringLiteral("subDayType")).toInt(BackupSchedule::OnceADay);
    job.schedule.subDayInterval = object.value(QStringLiteral("subDayInterval")).toInt(1);
    job.schedule.activeFrom =
        QDate::fromString(object.value(QStringLiteral("activeFrom")).toString(), Qt::ISODate);
    job.schedule.startTime =
        QTime::fromString(object.value(QStringLiteral("startTime")).toString(), QStringLiteral("HH:mm:ss"));
    return job;
}

} // namespace

BackupSchedule BackupSchedule::fromIni(const IniAccess& ini, const QString& section, const QDate& today)
{
    BackupSchedule schedule;
    const int asked = ini.ReadInteger(section, QStringLiteral("FrequencySubDay"), OnceADay);
    schedule.subDayType = asked == Minutes || asked == Hours ? asked : OnceADay;
    const int interval = ini.ReadInteger(section, QStringLiteral("FrequencySubDayInterval"), 1);
    // Hours allow 1 to 23 and minutes 1 to 3598; anything else becomes 1, so 24 hours turns into
    // every hour. The interval must stay above zero because nextRunAfter divides by the step made
    // from it.
    const int limit = schedule.subDayType == Hours ? 24 : 3599;
    schedule.subDayInterval = interval >= 1 && interval < limit && asked != OnceADay ? interval : 1;
    schedule.activeFrom = today;
    schedule.startTime = startTimeFrom(
        ini.ReadString(section, QStringLiteral("StartTime"), QStringLiteral("230000")), QTime(23, 0));
    return schedule;
}

QDateTime BackupSchedule::nextRunAfter(const QDateTime& moment) const
{
    const qint64 step = qint64(subDayInterval) * (subDayType == Hours ? 3600 : 60);
    for (QDate day = qMax(activeFrom, moment.date());; day = day.addDays(1)) {
        const QDateTime first(day, startTime);
        if (first > moment)
            return first;
        if (subDayType == OnceADay)
            continue;
        // Counts the whole steps since the day's start and takes one more. From 08:00 every 4
        // hours, 17:30 is 34200 s in: 34200 / 14400 = 2, plus 1, gives 20:00. At 20:00 itself the
        // result is midnight, which is another day, so the loop goes on to 08:00 tomorrow.
        const QDateTime next = first.addSecs((first.secsTo(moment) / step + 1) * step);
        if (next.date() == day)
            return next;
    }
}

BackupJobStore::BackupJobStore(QString file)
    : file_(std::move(file))
{}

QList<BackupJob> BackupJobStore::jobs() const
{
    QFile file(file_);
    // A file that cannot be opened and one that holds no readable JSON both give an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<BackupJob> jobs;
    const QJsonArray stored =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("jobs")).toArray();
    for (const QJsonValue& value : stored)
        jobs.append(fromJson(value.toObject()));
    return jobs;
}

void BackupJobStore::save(const BackupJob& job)
{
    QJsonArray stored;
    bool replaced = false;
    for (const BackupJob& existing : jobs()) {
        const bool same = existing.name == job.name;
        stored.append(toJson(same ? job : existing));
        replaced = replaced || same;
    }
    if (!replaced)
        stored.append(toJson(job));
    const QByteArray bytes = QJsonDocument(QJsonObject{{QStringLiteral("jobs"), stored}}).toJson();
    WholeFile::Failure failure;
    if (!WholeFile::write(file_, bytes, &failure))
        throw Exception(
            QStringLiteral("Klarte ikke å lagre sikkerhetskopijobben i %1: %2").arg(file_, failure.reason));
}

BackupJob CreateJobSchedule(int job, const IniAccess& ini, Connection& connection, BackupJobStore& store,
                            Prompter& prompter, const Clock& clock)
{
    const bool first = job == 1;
    const QString section = first ? QStringLiteral("Backup") : QStringLiteral("Backup2");
    BackupJob created;
    created.database = GetDatabaseName(connection);
    // The name is the key under which the store replaces a job, so the same database and job
    // number update the earlier entry.
    created.name = (first ? QStringLiteral("Sikkerhetskopi av LumoraPOS database %1")
                          : QStringLiteral("Sikkerhetskopi 2 av LumoraPOS database %1"))
                       .arg(created.database);
    created.scheduleName =
        (first ? QStringLiteral("Sikkerhetskopi plan av %1") : QStringLiteral("Sikkerhetskopi plan 2 av %1"))
            .arg(created.database);
    created.stepName = kStepName;
    const QString folder = Functions::ExpandTwinComputer(
        ini.ReadString(section, QStringLiteral("BackupPath"), QStringLiteral("c:\\")), prompter);
    created.plan = GenerateBackupPlan(ini, section, folder, connection);
    created.schedule = BackupSchedule::fromIni(ini, section, clock.now().date());
    // Saving comes last, so an exception on the way here leaves the stored jobs as they were.
    store.save(created);
    return created;
}

BackupScheduler::BackupScheduler(const BackupJobStore& store, const DatabaseBackup& backup, DataLink link,
                                 TLogger& logger, const Clock& clock, QObject* parent)
    : QObject(parent)
    , store_(store)
    , backup_(backup)
    , link_(std::move(link))
    , logger_(logger)
    , clock_(clock)
{
    reload();
}

BackupScheduler::~BackupScheduler()
{
    // The worker uses backup_, link_ and stop_ of this object, so it must have ended before they
    // go. Results still queued are dropped with the object, unlogged.
    stop_ = true;
    if (worker_)
        worker_->wait();
}

void BackupScheduler::reload()
{
    planned_.clear();
    const QDateTime now = clock_.now();
    for (const BackupJob& job : store_.jobs())
        planned_.append({job, job.schedule.nextRunAfter(now)});
}

void BackupScheduler::tick()
{
    if (running())
        return;
    const QDateTime now = clock_.now();
    QList<BackupJob> due;
    for (Planned& planned : planned_) {
        if (now < planned.next)
            continue;
        due.append(planned.job);
        // Planned from now, not from the missed time, so several missed runs become one: an hourly
        // 10:00 run held up until 12:20 starts once and is next due at 13:00. A failed backup also
        // waits for its next planned time.
        planned.next = planned.job.schedule.nextRunAfter(now);
    }
    if (!due.isEmpty())
        runOnWorker(due);
}

void BackupScheduler::runOnWorker(const QList<BackupJob>& jobs)
{
    worker_.reset(QThread::create([this, jobs] {
        for (const BackupJob& job : jobs) {
            QString error;
            // An exception that left the thread's function would end the program; caught here it
            // becomes this job's result, and the next job still runs.
            try {
                backup_.writeStoppable(job.plan, link_, stop_);
            } catch (const Exception& failure) {
                error = failure.message();
            } catch (const std::exception& failure) {
                error = QString::fromUtf8(failure.what());
            }
            // Posted to the scheduler's thread ahead of the finished signal, so the reports arrive
            // before workerEnded, and running() is still true while backupEnded is handled.
            QMetaObject::invokeMethod(
                this, [this, job, error] { report(job, error); }, Qt::QueuedConnection);
        }
    }));
    worker_->setObjectName(QStringLiteral("BackupScheduler"));
    connect(worker_.get(), &QThread::finished, this, &BackupScheduler::workerEnded, Qt::QueuedConnection);
    worker_->start();
}

void BackupScheduler::report(const BackupJob& job, const QString& error)
{
    if (error.isEmpty())
        logger_.LogInformation(QStringLiteral("Backup job {JobName} wrote {BackupFile}"),
                               {job.name, job.plan.file});
    else
        logger_.LogError(QStringLiteral("Backup job {JobName} failed: {Reason}"), {job.name, error});
    Q_EMIT backupEnded(job.name, error);
}

void BackupScheduler::workerEnded()
{
    // The finished signal comes shortly before the thread has really ended, and a QThread must not
    // be destroyed while it runs.
    worker_->wait();
    worker_.reset();
}

} // namespace db

#include "moc_BackupJob.cpp"
