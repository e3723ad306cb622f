#pragma once

#include "frame/db/DataLink.h"

#include <atomic>
#include <QString>

class IniAccess;

namespace db {

class Connection;

// One backup of the whole shop database. The engines know no differential or log-only backups and no
// backup sets appended to a file: every backup is a consistent copy of the whole database that replaces
// the file's earlier one, and the file stays untouched when the backup fails.
struct BackupPlan
{
    QString file;    // folder + database name + ".bak"
    QString setName; // "Komplett sikkerhetskopi av <database>"
    bool overwrite = true;
    int action = 0; // as asked in the ini file: 0 whole database, 1 changes, 3 log; others count as 0
};

// The computer that holds the database, and the database's name (an SQLite file's base name).
QString GetServerName(Connection& connection);
QString GetDatabaseName(Connection& connection);

// The backup a job runs, from "Init" and "Action" of the ini section; raises "Katalog for sikkerhetskopi
// %s eksisterer ikke" when the folder does not exist.
BackupPlan GenerateBackupPlan(const IniAccess& ini, const QString& section, const QString& folder,
                              Connection& connection);

// Writes backups: SQLite's online backup, or pg_dump for PostgreSQL (its password handed over in a
// private password file, never on the command line). A backup opens a connection of its own, so it may
// run on any thread; the file is readable by the till's user alone.
class DatabaseBackup
{
public:
    explicit DatabaseBackup(QString pgDump = QStringLiteral("pg_dump"));
    virtual ~DatabaseBackup() = default;
    // Raises with the reason when the backup could not be written.
    void write(const BackupPlan& plan, const DataLink& link) const;
    // The same, given up (and raising) once stop is set while pg_dump still runs.
    virtual void writeStoppable(const BackupPlan& plan, const DataLink& link,
                                const std::atomic_bool& stop) const;

private:
    void writeSqlite(const QString& target, const DataLink& link) const;
    void writePostgres(const QString& target, const DataLink& link, const std::atomic_bool& stop) const;

    QString pgDump_;
};

// The immediate backup of the whole database into "<database>.bak" in the program folder, then fresh
// statistics and the shrink; each step's error is reported without abort.
void BackupAndOptimizeSQLDatabase(Connection& connection, const DatabaseBackup& backup);

// A libpq connection string with every value quoted, so that no value can add a setting of its own.
QString postgresConnectionString(const DataLink& link);

} // namespace db
