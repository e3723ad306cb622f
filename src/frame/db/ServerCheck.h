#pragma once

#include "frame/Clock.h"
#include "frame/db/DatabaseServer.h"

#include <functional>
#include <memory>
#include <QString>

class Prompter;
class ServiceControl;

namespace db {

// The file's size in bytes, -1 when it is missing.
qint64 GetFileSizeBytes(const QString& path);
// The bytes free for this user on the drive that holds the path (or would hold it), -1 when unknown.
qint64 GetDiskFreeBytes(const QString& path);

// Makes sure at start-up that the shop database's server runs and that the database exists, offering
// to write a missing data-link file and to create a missing database.
class ServerCheck
{
public:
    using Pause = std::function<void(int milliseconds)>;
    using ServerFactory = std::function<std::unique_ptr<DatabaseServer>(const DataLink&)>;
    // Brings a new database to the program's schema (the upgrade).
    using NewDatabaseSetup = std::function<void(const DataLink&)>;

    // The room a new database needs before its first upgrade.
    static constexpr qint64 NewDatabaseBytes = 64 * 1024 * 1024;

    // pause waits while the event loop keeps running; tests move their clock instead.
    ServerCheck(Prompter& prompter, ServiceControl& services, const Clock& clock = SystemClock::instance(),
                Pause pause = {});

    void setServerFactory(ServerFactory factory) { serverFactory_ = std::move(factory); }
    void setNewDatabaseSetup(NewDatabaseSetup setup) { newDatabaseSetup_ = std::move(setup); }
    void setDiskFreeProbe(std::function<qint64(const QString&)> probe) { diskFree_ = std::move(probe); }

    // Raises on failure; a "no" to one of its questions raises the silent abort.
    bool CheckSQLServer(bool skipDiskCheck);
    // True once the server runs; asks whether to try again while it does not.
    bool EnsureSQLServerRunning(DatabaseServer& server);
    bool CreateShopDatabase(DatabaseServer& server, const DataLink& link, bool skipDiskCheck);
    // Asks whether the database the server lacks is to be made, and makes it; a "no" raises the silent
    // abort.
    void OfferNewDatabase(DatabaseServer& server, const DataLink& link, bool skipDiskCheck);

private:
    bool enoughRoom(const QString& target, bool skipDiskCheck);

    Prompter& prompter_;
    ServiceControl& services_;
    const Clock& clock_;
    Pause pause_;
    ServerFactory serverFactory_;
    NewDatabaseSetup newDatabaseSetup_;
    std::function<qint64(const QString&)> diskFree_ = &GetDiskFreeBytes;
};

} // namespace db
