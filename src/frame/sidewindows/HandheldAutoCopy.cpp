/*
 * Exchanges files with the terminal in one pass: Run opens a connection, fetches the data file and
 * then sends the product file. File names come from the settings and local ones are resolved by
 * LocalFile. The two transfers handle their own errors, so a failed fetch does not keep the
 * product file back, while a failed connection is logged in Run.
 */
#include "frame/sidewindows/HandheldAutoCopy.h"

#include "frame/actions/StatusBar.h"
#include "frame/config/IniAccess.h"
#include "frame/log/Logger.h"
#include "frame/ProgramFolder.h"
#include "frame/sidewindows/HandheldConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

const QString section = QStringLiteral("CEDevice");

} // namespace

HandheldAutoCopy::HandheldAutoCopy(const IniAccess& ini, IHandheldConnectionFactory& connections,
                                   TLogger& logger, Host host)
    : ini_(ini)
    , connections_(connections)
    , logger_(logger)
    , host_(std::move(host))
{}

QString HandheldAutoCopy::LocalFile(const QString& fileName) const
{
    const QString file = LocalHandheldFile(
        ini_.ReadString(section, QStringLiteral("ExternalDataFilePath"), QString()), fileName);
    // Makes the result independent of the current working directory.
    return QDir::isRelativePath(file) ? ProgramFolder::filePath(file) : file;
}

void HandheldAutoCopy::Run()
{
    // Sending a piece runs the program's events, and one of them may call Run again. That inner
    // call must not open a second connection in the middle of the copy.
    if (running_)
        return;
    running_ = true;
    // Clears the flag on every way out, exceptions included. Left set, it would block all later
    // runs.
    const auto done = qScopeGuard([this] { running_ = false; });
    try {
        const std::unique_ptr<IHandheldConnection> connection = connections_.Create();
        connection->Connect();
        fetchDataFile(*connection);
        sendProductFile(*connection);
    } catch (const std::exception& error) {
        // The till goes on without the terminal.
        logger_.LogError(error, QStringLiteral("ActiveSync"));
    }
}

void HandheldAutoCopy::fetchDataFile(IHandheldConnection& connection)
{
    const QString remote = ini_.ReadString(section, QStringLiteral("RemoteDataFileName"),
                                           QStringLiteral("\\My Documents\\data.txt"));
    try {
        if (!connection.FileExistsOnTerminal(remote))
            return;
        connection.CopyFileFromTerminal(remote, LocalFile(QStringLiteral("data.txt")));
        // Only a file the till holds is removed from the terminal.
        connection.DeleteFileOnTerminal(remote);
    } catch (const std::exception&) {
        // Mostly: the terminal had no new data.
    }
}

void HandheldAutoCopy::sendProductFile(IHandheldConnection& connection)
{
    const QString local = LocalFile(QStringLiteral("vare.txt"));
    if (!QFileInfo(local).isFile())
        return;
    const QString remote = ini_.ReadString(section, QStringLiteral("RemoteVareFileName"),
                                           QStringLiteral("\\My Documents\\vare.txt"));
    try {
        if (connection.FileExistsOnTerminal(remote))
            connection.DeleteFileOnTerminal(remote);
        connection.CopyFileToTerminal(local, remote, [this](qint64 sent, qint64 total) {
            // Whole percent, rounded down: 65535 of 150000 bytes gives 43. An empty file has a
            // total of 0 and is told as 100, which avoids the division by zero.
            const qint64 percent = total > 0 ? sent * 100 / total : 100;
            if (host_.showProgress)
                host_.showProgress(QStringLiteral("%1 prosent kopiert til terminal...").arg(percent));
            if (host_.processEvents)
                host_.processEvents();
        });
        if (host_.showProgress)
            host_.showProgress(QStringLiteral("Vareregisteret er kopiert til håndterminalen"));
        // Reached only when the copy raised nothing. After a failure the file stays, and its
        // presence makes the next Run send it again.
        QFile::remove(local);
    } catch (const std::exception& error) {
        logger_.LogError(error, QStringLiteral("ActiveSync {SourceFileName}, {TargetFileName}"),
                         {local, remote});
    }
}
