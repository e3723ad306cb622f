/*
 * Makes sure at startup that the database server runs and the shop database exists. CheckSQLServer
 * reads the link file, or creates it after asking, builds a server object from it, waits for the
 * server and then offers to create a missing database. The order matters, because a server that is
 * not running cannot be asked about its databases. When the user refuses to create the link file,
 * to retry or to create the database, EAbort ends the check.
 */
#include "frame/db/ServerCheck.h"

#include "frame/Exception.h"
#include "frame/ProgramFolder.h"
#include "frame/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QThread>

namespace db {

namespace {

constexpr qint64 kTransitionWaitMs = 5000;
constexpr int kPollMs = 250;

QString stateText(ServerState state)
{
    switch (state) {
    case ServerState::Paused:
        return QStringLiteral("Pause");
    case ServerState::Stopped:
        return QStringLiteral("Stoppet");
    case ServerState::Starting:
        return QStringLiteral("Starter");
    case ServerState::Continuing:
        return QStringLiteral("Fortsetter");
    case ServerState::Pausing:
        return QStringLiteral("Pauser");
    default:
        return QStringLiteral("Ukjent");
    }
}

bool isTransition(ServerState state)
{
    return state == ServerState::Starting || state == ServerState::Continuing ||
           state == ServerState::Pausing || state == ServerState::Stopping;
}

// Pending events are handled so that windows stay alive during the wait. processEvents returns
// early when nothing is pending, so the sleep is what spaces the polls; with a busy queue one
// pause of 250 ms can take about twice that.
void pauseWithEvents(int milliseconds)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, milliseconds);
    QThread::msleep(milliseconds);
}

} // namespace

qint64 GetFileSizeBytes(const QString& path)
{
    const QFileInfo file(path);
    // -1 tells a missing file, or a path that is not a file, from an empty one of size 0.
    return file.exists() && file.isFile() ? file.size() : -1;
}

qint64 GetDiskFreeBytes(const QString& path)
{
    QDir folder = QFileInfo(path).absoluteDir();
    while (!folder.exists() && folder.cdUp()) {
    }
    const QStorageInfo storage(folder.absolutePath());
    // -1 means unknown, which enoughRoom turns into a question instead of treating it as a full
    // disk.
    if (!storage.isValid() || !storage.isReady())
        return -1;
    return storage.bytesAvailable();
}

// An empty pause falls back to pauseWithEvents; a caller can pass its own together with the clock
// to control the waiting. The factory lambda captures this and reads services_ when called, so it
// must not be used after the object is gone.
ServerCheck::ServerCheck(Prompter& prompter, ServiceControl& services, const Clock& clock, Pause pause)
    : prompter_(prompter)
    , services_(services)
    , clock_(clock)
    , pause_(pause ? std::move(pause) : Pause(&pauseWithEvents))
    , serverFactory_([this](const DataLink& link) { return makeDatabaseServer(link, services_); })
{}

bool ServerCheck::CheckSQLServer(bool skipDiskCheck)
{
    const QString path = DataLink::findFile(ProgramFolder::path(), QStringLiteral("LumoraPOS.UDL"));
    DataLink link;
    if (!QFileInfo::exists(path)) {
        if (!prompter_.confirm(
                QStringLiteral("LumoraPOS.UDL"),
                QStringLiteral("The file LumoraPOS.udl is missing. Do you want it to be created?")))
            throw EAbort();
        link = DataLink::sqlite(QStringLiteral("LumoraPOS.db"));
        link.write(path);
    } else {
        link = DataLink::read(path);
    }
    const std::unique_ptr<DatabaseServer> server = serverFactory_(link);
    // A link file can be read and still lack a server or database name, so this is caught before
    // the server is contacted.
    if (server->serverName().trimmed().isEmpty() || server->databaseName().trimmed().isEmpty())
        throw Exception(QStringLiteral("Sjekk at filen LumoraPOS.UDL er korrekt"));
    EnsureSQLServerRunning(*server);
    if (!server->databaseExists())
        OfferNewDatabase(*server, link, skipDiskCheck);
    return true;
}

void ServerCheck::OfferNewDatabase(DatabaseServer& server, const DataLink& link, bool skipDiskCheck)
{
    if (!prompter_.confirm(QStringLiteral("Ny database"),
                           QStringLiteral("Vil du opprette en ny database (%1) på server %2 ?")
                               .arg(server.databaseName(), server.serverName())))
        throw EAbort();
    CreateShopDatabase(server, link, skipDiskCheck);
}

// Returns just when the server runs; the user's no leaves through EAbort. Each yes starts a new
// round with a fresh time limit and acts on the state found then.
bool ServerCheck::EnsureSQLServerRunning(DatabaseServer& server)
{
    for (;;) {
        const QDateTime started = clock_.now();
        ServerState state = server.state();
        if (state == ServerState::Running)
            return true;
        if (state == ServerState::Paused)
            server.resume();
        else if (state == ServerState::Stopped)
            server.start();
        else if (isTransition(state)) {
            // Polls until the state changes or 5000 ms have gone, about 20 pauses of 250 ms at
            // most. Time is taken from the clock and not from counted pauses, since a pause may
            // last longer than asked. A change to any other state ends the wait, and the read
            // below sorts it out.
            while (server.state() == state && started.msecsTo(clock_.now()) < kTransitionWaitMs)
                pause_(kPollMs);
        }
        state = server.state();
        if (state == ServerState::Running)
            return true;
        if (!prompter_.confirm(QStringLiteral("SQL Server"),
                               QStringLiteral("Serveren har status: %1. Prøve igjen?").arg(stateText(state))))
            throw EAbort();
    }
}

// An empty storage path means there is no disk to measure, so the room check is left out. False
// means that the user declined to go on with unknown free space; too little space raises instead.
bool ServerCheck::CreateShopDatabase(DatabaseServer& server, const DataLink& link, bool skipDiskCheck)
{
    const QString target = server.storagePath();
    if (!target.isEmpty() && !enoughRoom(target, skipDiskCheck))
        return false;
    server.createDatabase();
    // The setup is optional and runs after creation, since it gets the link to a database that
    // must exist by then.
    if (newDatabaseSetup_)
        newDatabaseSetup_(link);
    return true;
}

bool ServerCheck::enoughRoom(const QString& target, bool skipDiskCheck)
{
    if (skipDiskCheck)
        return true;
    const qint64 free = diskFree_(target);
    if (free < 0)
        return prompter_.confirm(
            QStringLiteral("Diskplass"),
            QStringLiteral(
                "Klarte ikke å finne ut ledig displass på %1\nVil du fortsette installasjonen likevel?")
                .arg(QDir::toNativeSeparators(target)));
    // Exactly NewDatabaseBytes free is enough; one byte less raises.
    if (free < NewDatabaseBytes)
        throw Exception(QStringLiteral("Det er ikke nok ledig diskplass (%1) på stasjon %2")
                            .arg(free)
                            .arg(QDir::toNativeSeparators(target)));
    return true;
}

} // namespace db
