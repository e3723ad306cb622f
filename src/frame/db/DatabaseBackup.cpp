/*
 * Backs up a SQLite or PostgreSQL database to one file and runs the upkeep that follows a backup.
 * DatabaseBackup picks the way by the link's engine: SQLite is copied in this process through its
 * backup interface, PostgreSQL by a pg_dump child process. Both write to a partial file beside the
 * target and rename it only once the copy is complete, so a failed run leaves the earlier backup
 * in place. Failures are raised as exceptions, which BackupAndOptimizeSQLDatabase() reports on the
 * connection before going on with the upkeep.
 */
#include "frame/db/DatabaseBackup.h"

#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/db/ErrorReporter.h"
#include "frame/Exception.h"
#include "frame/PrivateFile.h"
#include "frame/ProgramFolder.h"

#include <filesystem>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QThread>
#include <sqlite3.h>

namespace db {

namespace {

// With the wait below, a busy database is tried 200 times with 50 ms after each, 10 seconds of
// waiting in all.
constexpr int kBackupBusyRetries = 200;
constexpr int kBackupBusyWaitMs = 50;
constexpr int kPgDumpTimeoutMs = 60 * 60 * 1000;
// How often a running pg_dump looks whether it is to stop.
constexpr int kStopCheckMs = 200;

QString withTrailingSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder.append(QLatin1Char('/'));
    return folder;
}

// Cleans nothing up: a caller that has made a partial file removes it first.
[[noreturn]] void raiseNotTaken(const QString& target, const QString& reason)
{
    throw Exception(QStringLiteral("Sikkerhetskopien %1 ble ikke tatt: %2")
                        .arg(QDir::toNativeSeparators(target), reason));
}

// Where a backup is written before it takes the place of the earlier one: a new, private file.
QString partialFile(const QString& target)
{
    // Kept in the target's own folder so that the final rename stays within one file system. The
    // name is fixed for a target, so two backups to the same target must not run at once.
    const QString partial = target + QStringLiteral(".partial");
    QFile::remove(partial);
    QString error;
    if (!PrivateFile::create(partial, &error))
        raiseNotTaken(target, error);
    return partial;
}

void replaceWith(const QString& partial, const QString& target)
{
    std::error_code error;
    // Replaces an existing target, which QFile::rename() refuses to do.
    std::filesystem::rename(QFile::encodeName(partial).toStdString(), QFile::encodeName(target).toStdString(),
                            error);
    if (error) {
        QFile::remove(partial);
        throw Exception(
            QStringLiteral("Klarte ikke å lagre sikkerhetskopien %1: %2")
                .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(error.message().c_str())));
    }
}

QString quotedConnectionValue(const QString& value)
{
    QString escaped = value;
    // Backslashes are doubled first; the other way round, those added before the quotes would be
    // doubled too. For example, o'b\c becomes 'o\'b\\c'. The outer quotes also keep an empty value
    // valid in the connection string.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

QString passwordFileField(const QString& value)
{
    // A bare ":" would end the field in the password file, so a:b is written as a\:b. Backslashes
    // go first here too.
    QString escaped = value;
    return escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char(':'), QStringLiteral("\\:"));
}

void reportWithoutAbort(Connection& connection, const QString& description)
{
    // CheckAndReportADOError() takes the connection and no text, so the description has to be
    // among its messages beforehand.
    connection.addMessage(description);
    CheckAndReportADOError(connection);
}

} // namespace

QString GetServerName(Connection& connection)
{
    if (connection.engine() == Engine::SQLite)
        return QSysInfo::machineHostName();
    const QString host = connection.dataLink().host();
    return host.isEmpty() ? QSysInfo::machineHostName() : host;
}

QString GetDatabaseName(Connection& connection)
{
    // Only the last suffix is cut off: "pos.data.db" gives "pos.data".
    if (connection.engine() == Engine::SQLite)
        return QFileInfo(connection.dataLink().sqliteFile()).completeBaseName();
    // Asks the server, so the name is that of the database really connected to, whatever the link
    // says.
    return connection.query(QStringLiteral("SELECT current_database() AS NAVN"))
        .first(QStringLiteral("NAVN"))
        .toString();
}

BackupPlan GenerateBackupPlan(const IniAccess& ini, const QString& section, const QString& folder,
                              Connection& connection)
{
    const QString withSlash = withTrailingSlash(folder);
    // The folder is not created here; it has to exist before a plan can be made.
    if (!QFileInfo(withSlash).isDir())
        throw Exception(QStringLiteral("Katalog for sikkerhetskopi %1 eksisterer ikke").arg(withSlash));
    const QString database = GetDatabaseName(connection);
    BackupPlan plan;
    plan.file = QStringLiteral("%1%2.bak").arg(withSlash, database);
    plan.setName = QStringLiteral("Komplett sikkerhetskopi av %1").arg(database);
    plan.overwrite = ini.ReadBool(section, QStringLiteral("Init"), true);
    const int action = ini.ReadInteger(section, QStringLiteral("Action"), 0);
    // Only 1 and 3 pass; any other number in the settings, such as 2, becomes 0.
    plan.action = action == 1 || action == 3 ? action : 0;
    return plan;
}

DatabaseBackup::DatabaseBackup(QString pgDump)
    : pgDump_(std::move(pgDump))
{}

void DatabaseBackup::write(const BackupPlan& plan, const DataLink& link) const
{
    // A flag that stays false, so the backup runs until it succeeds or fails.
    const std::atomic_bool never = false;
    writeStoppable(plan, link, never);
}

// Only the PostgreSQL way looks at stop; a SQLite copy that has begun runs to its end.
void DatabaseBackup::writeStoppable(const BackupPlan& plan, const DataLink& link,
                                    const std::atomic_bool& stop) const
{
    if (link.engine() == Engine::SQLite)
        writeSqlite(plan.file, link);
    else
        writePostgres(plan.file, link, stop);
}

void DatabaseBackup::writeSqlite(const QString& target, const DataLink& link) const
{
    // A connection of its own reads one consistent snapshot while others go on writing.
    Connection source(link);
    const QString partial = partialFile(target);
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(partial).constData(), &copy,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup =
            sqlite3_backup_init(copy, "main", static_cast<sqlite3*>(source.nativeHandle()), "main");
        if (!backup) {
            // sqlite3_backup_init() leaves its error on the destination handle, not on the source.
            rc = sqlite3_errcode(copy);
        } else {
            int retries = 0;
            do {
                // -1 copies all remaining pages in one step, which returns SQLITE_DONE at the end.
                // Busy and locked are passing states after which the same backup may step again.
                rc = sqlite3_backup_step(backup, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    QThread::msleep(kBackupBusyWaitMs);
            } while ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++retries < kBackupBusyRetries);
            const int finished = sqlite3_backup_finish(backup);
            // After a completed copy the result of finishing counts. Otherwise the step's own code
            // is kept, since finishing returns SQLITE_OK even when the last step was merely busy.
            rc = rc == SQLITE_DONE ? finished : rc;
        }
    }
    // The copy takes over the journal mode of its source. Leaving write-ahead logging makes it one
    // self-contained file, which matters because only that file is renamed.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(copy, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    // The text belongs to the handle, so it is fetched before closing. The handle is null if
    // SQLite could not allocate it.
    const QString reason = QString::fromUtf8(copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc));
    sqlite3_close(copy);
    if (rc != SQLITE_OK) {
        QFile::remove(partial);
        raiseNotTaken(target, reason);
    }
    replaceWith(partial, target);
}

void DatabaseBackup::writePostgres(const QString& target, const DataLink& link,
                                   const std::atomic_bool& stop) const
{
    // Holds the password for pg_dump and is deleted when this object goes, so it has to live until
    // the process has ended.
    QTemporaryFile passwords;
    if (!passwords.open())
        raiseNotTaken(target, passwords.errorString());
    // The four stars match any host, port, database and user, so the line applies to whatever the
    // connection string names.
    passwords.write(QStringLiteral("*:*:*:*:%1\n").arg(passwordFileField(link.password())).toUtf8());
    // The file stays open here; without the flush pg_dump could find it empty.
    passwords.flush();

    const QString partial = partialFile(target);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // libpq prefers PGPASSWORD to the password file, so an inherited one would override the link's
    // password.
    environment.remove(QStringLiteral("PGPASSWORD"));
    environment.insert(QStringLiteral("PGPASSFILE"), passwords.fileName());
    QProcess dump;
    dump.setProcessEnvironment(environment);
    dump.setProgram(pgDump_);
    // Without a password that works, --no-password makes pg_dump fail instead of waiting for
    // someone to type one.
    dump.setArguments({QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                       QStringLiteral("--file"), partial, QStringLiteral("--dbname"),
                       postgresConnectionString(link)});
    dump.start();
    if (dump.waitForStarted()) {
        const QDeadlineTimer deadline(kPgDumpTimeoutMs);
        // Waits in slices of 200 ms so that a stop is noticed soon. A start that failed skips the
        // loop and is caught by the checks below.
        while (dump.state() != QProcess::NotRunning && !stop && !deadline.hasExpired())
            dump.waitForFinished(kStopCheckMs);
    }
    const bool ended = dump.state() == QProcess::NotRunning;
    // error() is compared with FailedToStart alone, because each slice that runs out also sets it,
    // to Timedout. A dump that ended well is kept even if stop was set meanwhile.
    if (!ended || dump.error() == QProcess::FailedToStart || dump.exitStatus() != QProcess::NormalExit ||
        dump.exitCode() != 0) {
        if (!ended) {
            // Still running means stopped or past the hour. The process is killed and waited for
            // before its file is removed.
            dump.kill();
            dump.waitForFinished();
        }
        QFile::remove(partial);
        if (stop)
            throw Exception(
                QStringLiteral("Sikkerhetskopien %1 ble avbrutt").arg(QDir::toNativeSeparators(target)));
        const QString reason = QString::fromLocal8Bit(dump.readAllStandardError()).trimmed();
        raiseNotTaken(target, reason.isEmpty() ? dump.errorString() : reason);
    }
    replaceWith(partial, target);
}

void BackupAndOptimizeSQLDatabase(Connection& connection, const DatabaseBackup& backup)
{
    BackupPlan plan;
    // The name lookup is inside the try as well, since on PostgreSQL it is a query that can fail.
    // An Exception from either call is reported and the upkeep still runs.
    try {
        plan.file = ProgramFolder::filePath(GetDatabaseName(connection) + QStringLiteral(".bak"));
        backup.write(plan, connection.dataLink());
    } catch (const Exception& error) {
        reportWithoutAbort(connection, error.message());
    }
    const SqlDialect& dialect = connection.dialect();
    for (const QString& statement : {dialect.updateStatistics(), dialect.shrinkDatabase()}) {
        // Each statement has its own try, so a failure in updating the statistics does not keep
        // the shrinking from being tried.
        try {
            connection.execBatch(statement);
            CheckAndReportADOError(connection);
        } catch (const DatabaseError&) {
            CheckAndReportADOError(connection);
        }
    }
}

// Leaves the password out, as the string becomes a command-line argument that other processes may
// see; writePostgres() hands it over in the password file. All four values are filled in by one
// arg() call, so a "%1" within a value is not replaced in turn.
QString postgresConnectionString(const DataLink& link)
{
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
        .arg(quotedConnectionValue(link.host()), QString::number(link.port()),
             quotedConnectionValue(link.database()), quotedConnectionValue(link.user()));
}

} // namespace db
