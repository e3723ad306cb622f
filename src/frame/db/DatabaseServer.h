#pragma once

#include "frame/db/DataLink.h"

#include <memory>
#include <QString>

class ServiceControl;

namespace db {

// The states a database server reports, by the numbers the server check has always used.
enum class ServerState
{
    Unknown = 0,
    Running = 1,
    Paused = 2,
    Stopped = 3,
    Starting = 4,
    Continuing = 5,
    Pausing = 6,
    Stopping = 7
};

// What the start-up check needs of the server that holds the shop database.
class DatabaseServer
{
public:
    virtual ~DatabaseServer() = default;

    virtual QString serverName() const = 0;
    virtual QString databaseName() const = 0;
    virtual ServerState state() = 0;
    virtual void resume() = 0;
    virtual void start() = 0;
    virtual bool databaseExists() = 0;
    // Creates the database empty; raises on failure.
    virtual void createDatabase() = 0;
    // The file whose drive must hold the new database; empty when the server keeps it out of reach.
    virtual QString storagePath() const = 0;
};

// The server of a data link: SQLite has none (the database is a file); PostgreSQL's local service is
// started through the service control.
std::unique_ptr<DatabaseServer> makeDatabaseServer(const DataLink& link, ServiceControl& services,
                                                   const QString& serviceName = QStringLiteral("postgresql"));

} // namespace db
