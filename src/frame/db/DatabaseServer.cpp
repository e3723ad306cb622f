/*
 * Answers the start-up check's questions about the shop database for two engines behind one
 * interface. With SQLite the database is a file, so there is nothing to start and creating it
 * means opening it. With PostgreSQL the server is pinged first, the local service is asked only
 * when no answer comes, and questions about the database itself go through the server's "postgres"
 * database. Creating does not look for an existing database first, so the caller asks that
 * beforehand.
 */
#include "frame/db/DatabaseServer.h"

#include "frame/db/Connection.h"
#include "frame/ServiceControl.h"

#include <libpq-fe.h>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QSysInfo>

namespace db {

namespace {

// Used when a PostgreSQL link names no database.
const QString kDefaultDatabase = QStringLiteral("LumoraPOS");

// With no server process to wait for, the state is fixed and starting or resuming does nothing.
// The database name is the link's file, the same value as the storage path.
class SqliteServer final : public DatabaseServer
{
public:
    explicit SqliteServer(DataLink link)
        : link_(std::move(link))
    {}

    QString serverName() const override { return QSysInfo::machineHostName(); }
    QString databaseName() const override { return link_.sqliteFile(); }
    ServerState state() override { return ServerState::Running; }
    void resume() override {}
    void start() override {}
    // Looks only for the file on disk and does not open it, so an empty file counts as an existing
    // database too.
    bool databaseExists() override { return QFileInfo::exists(link_.sqliteFile()); }
    void createDatabase() override
    {
        const QString file = link_.sqliteFile();
        // SQLite can create a missing file but not a missing folder. mkpath also succeeds when the
        // folder is already there.
        if (!QDir().mkpath(QFileInfo(file).absolutePath()))
            throw DatabaseError(QStringLiteral("Klarte ikke å opprette katalogen for %1").arg(file));
        Connection created(link_, nullptr, Connection::Missing::Create);
    }
    QString storagePath() const override { return link_.sqliteFile(); }

private:
    DataLink link_;
};

// A database name cannot be bound as a value in CREATE DATABASE, so it is quoted into the text.
// Quotes inside are doubled: shop"1 becomes "shop""1".
QString quotedIdentifier(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// Holds the service control by reference, so that object must outlive this one.
class PostgresServer final : public DatabaseServer
{
public:
    PostgresServer(DataLink link, ServiceControl& services, QString serviceName)
        : link_(std::move(link))
        , services_(services)
        , serviceName_(std::move(serviceName))
    {
        // Filled in once here, so the later check and creation work on the same name. A name of
        // blanks counts as none.
        if (link_.database().trimmed().isEmpty())
            link_.setValue(QStringLiteral("Initial Catalog"), kDefaultDatabase);
    }

    QString serverName() const override { return link_.value(QStringLiteral("Data Source")); }
    QString databaseName() const override { return link_.database(); }

    ServerState state() override
    {
        // Named locals, because the arrays below hold bare pointers into these bytes until the
        // ping returns.
        const QByteArray host = link_.host().toUtf8();
        const QByteArray port = QByteArray::number(link_.port());
        // Keywords and values pair up by position and both end with a null pointer. The ping waits
        // at most about 3 seconds and needs no valid login.
        const char* keywords[] = {"host", "port", "dbname", "connect_timeout", nullptr};
        const char* values[] = {host.constData(), port.constData(), "postgres", "3", nullptr};
        switch (PQpingParams(keywords, values, 0)) {
        case PQPING_OK:
            return ServerState::Running;
        case PQPING_REJECT:
            return ServerState::Starting;
        // libpq did not even try to reach the server, which points to unusable connection
        // settings, so this raises instead of reporting a state.
        case PQPING_NO_ATTEMPT:
            throw Exception(QStringLiteral("Sjekk at filen LumoraPOS.UDL er korrekt"));
        case PQPING_NO_RESPONSE:
            break;
        }
        // The service control is asked only about this machine, so a silent remote server stays
        // unknown.
        if (!isLocal())
            return ServerState::Unknown;
        switch (services_.status(serviceName_)) {
        case ServiceStatus::Stopped:
            return ServerState::Stopped;
        case ServiceStatus::Paused:
            return ServerState::Paused;
        case ServiceStatus::StartPending:
        case ServiceStatus::Running: // the process is up but does not answer yet
            return ServerState::Starting;
        case ServiceStatus::StopPending:
            return ServerState::Stopping;
        case ServiceStatus::Unknown:
            break;
        }
        return ServerState::Unknown;
    }

    void resume() override { start(); }
    void start() override
    {
        // For a remote server this does nothing and raises nothing; its state has to change by
        // other means.
        if (isLocal())
            services_.start(serviceName_);
    }

    bool databaseExists() override
    {
        // Connecting to the shop database itself would fail if it were missing, so its name is
        // looked up from another database. The comparison heeds case, as the quoted name in the
        // creation does.
        Connection maintenance(maintenanceLink());
        return !maintenance
                    .query(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {link_.database()})
                    .isEmpty();
    }

    void createDatabase() override
    {
        {
            // The inner block ends this connection before the new database is opened. template0 is
            // used because it allows an encoding other than the template's own.
            Connection maintenance(maintenanceLink());
            maintenance.execBatch(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0")
                                      .arg(quotedIdentifier(link_.database())));
        }
        Connection created(link_);
        // These have to run inside the new database, not in the one it was created from.
        for (const QString& statement : created.dialect().schemaPrerequisites())
            created.execBatch(statement);
    }

    QString storagePath() const override { return {}; }

private:
    // Changes a copy, so host and login stay the same and the shop's own link keeps its database.
    DataLink maintenanceLink() const
    {
        DataLink maintenance = link_;
        maintenance.setValue(QStringLiteral("Initial Catalog"), QStringLiteral("postgres"));
        return maintenance;
    }

    // An empty host means libpq's default and a leading slash a Unix socket folder, both on this
    // machine. Any other name that is not an IP address parses to a null address, which is not
    // loopback.
    bool isLocal() const
    {
        const QString host = link_.host();
        if (host.isEmpty() || host.startsWith(QLatin1Char('/')) ||
            host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
            host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0)
            return true;
        return QHostAddress(host).isLoopback();
    }

    DataLink link_;
    ServiceControl& services_;
    QString serviceName_;
};

} // namespace

// The service control and service name matter only for PostgreSQL; the SQLite server does not keep
// them.
std::unique_ptr<DatabaseServer> makeDatabaseServer(const DataLink& link, ServiceControl& services,
                                                   const QString& serviceName)
{
    if (link.engine() == Engine::PostgreSQL)
        return std::make_unique<PostgresServer>(link, services, serviceName);
    return std::make_unique<SqliteServer>(link);
}

} // namespace db
