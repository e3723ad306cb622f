/*
 * Plays a handheld terminal's file system with a local folder. Connect polls until the folder
 * exists and then sets connected_, which each copy, delete, exists and date call checks first, so
 * Connect must have succeeded before them. Device paths go through LocalPath, which splits them,
 * refuses parts that could leave the folder and matches each part to a real entry in any case.
 * Failures are raised as Exception with a text for the user.
 */
#include "frame/sidewindows/FolderHandheldConnection.h"

#include "frame/Clock.h"
#include "frame/Exception.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString notConnected = QStringLiteral("Klarte ikke å koble til terminalen");

// The entry of the folder with this name in any case, else the name as given.
QString entryIn(const QDir& folder, const QString& name)
{
    // Hidden entries are listed too, so they are found by name. Where entries differ only in case,
    // the first one listed wins.
    for (const QString& entry : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return name;
}

// Splits "\My Documents\data.txt" into "My Documents" and "data.txt". Empty parts are skipped, so
// a leading or doubled separator changes nothing.
QStringList deviceParts(const QString& devicePath)
{
    QString path = devicePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // ".." would climb out of the folder and a colon can name a drive, so the whole path is
    // refused rather than trimmed.
    for (const QString& part : parts)
        if (part == QLatin1String(".") || part == QLatin1String("..") || part.contains(QLatin1Char(':')))
            throw Exception(QStringLiteral("Ugyldig filnavn på terminalen: %1").arg(devicePath));
    // An empty path, or one of separators alone, names no file. LocalPath calls last() and relies
    // on at least one part.
    if (parts.isEmpty())
        throw Exception(QStringLiteral("Ugyldig filnavn på terminalen: %1").arg(devicePath));
    return parts;
}

} // namespace

// The piece size is held within 1 and MaxPiece: 100000 becomes 65535. A size of 0 would make the
// first read empty and end the copy at once.
FolderHandheldConnection::FolderHandheldConnection(const QString& root, bool reachable, qint64 pieceSize,
                                                   HandheldConnectWait wait)
    : root_(root)
    , reachable_(reachable)
    , pieceSize_(qBound<qint64>(1, pieceSize, MaxPiece))
    , wait_(std::move(wait))
{}

bool FolderHandheldConnection::answers() const
{
    return reachable_ && root_.exists();
}

void FolderHandheldConnection::Connect()
{
    // The wait needs both: the clock sets the deadline and the pause passes the time. The pause
    // must let the clock move on, or the loop would not end while the folder is missing.
    if (wait_.clock && wait_.pause) {
        const QDateTime until = wait_.clock->now().addMSecs(HandheldConnectWait::Milliseconds);
        while (!answers() && wait_.clock->now() < until)
            wait_.pause(HandheldConnectWait::StepMilliseconds);
    }
    // Looks once more, so a folder that appeared in the last pause still counts. Without a wait
    // this is the only look.
    if (!answers())
        throw Exception(notConnected);
    connected_ = true;
}

void FolderHandheldConnection::requireConnection() const
{
    if (!connected_)
        throw Exception(notConnected);
}

QString FolderHandheldConnection::LocalPath(const QString& devicePath) const
{
    QDir folder = root_;
    const QStringList parts = deviceParts(devicePath);
    // Only the parts before the last are folders to enter. The last may be a new file or a
    // pattern.
    for (qsizetype index = 0; index + 1 < parts.size(); ++index) {
        const QString entry = entryIn(folder, parts.at(index));
        // A missing folder ends the walk and the rest is appended as given: without "a",
        // "\a\b.txt" becomes "a/b.txt" under the root. Nothing is created, so the caller meets the
        // missing path itself.
        if (!folder.cd(entry))
            return folder.filePath(entry) + QLatin1Char('/') + parts.mid(index + 1).join(QLatin1Char('/'));
    }
    return folder.filePath(entryIn(folder, parts.last()));
}

void FolderHandheldConnection::CopyFileFromTerminal(const QString& source, const QString& target)
{
    requireConnection();
    const QString from = LocalPath(source);
    QFile to(target);
    // The terminal's file is read in full before the target is opened, so a failed read leaves an
    // existing local file as it was.
    QByteArray bytes;
    if (QFileInfo(from).exists()) {
        QFile device(from);
        if (!device.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Klarte ikke å åpne filen %1").arg(source));
        bytes = device.readAll();
        // On an error readAll returns what it had so far, so only the error state tells a broken
        // read from a short file.
        if (device.error() != QFileDevice::NoError)
            throw Exception(
                QStringLiteral("Feil # %1. Klarte ikke å lese filen (%2).").arg(device.error()).arg(source));
    }
    if (!to.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Klarte ikke å opprette filen %1").arg(target));
    if (to.write(bytes) != bytes.size())
        throw Exception(
            QStringLiteral("Feil # %1. Klarte ikke å skrive filen (%2).").arg(to.error()).arg(target));
}

void FolderHandheldConnection::DeleteFileOnTerminal(const QString& fileName)
{
    requireConnection();
    const QString path = LocalPath(fileName);
    // The name is taken literally, without wildcards. A folder or a missing file raises just as a
    // failed removal does.
    if (!QFileInfo(path).isFile() || !QFile::remove(path))
        throw Exception(QStringLiteral("En feil oppstod ved sletting av filen %1").arg(fileName));
}

bool FolderHandheldConnection::FileExistsOnTerminal(const QString& pattern)
{
    requireConnection();
    const QFileInfo place(LocalPath(pattern));
    const QDir folder = place.dir();
    // The last part is the name filter, which ignores case unless told otherwise. Folders do not
    // count as files here.
    return folder.exists() && !folder.entryList({place.fileName()}, QDir::Files | QDir::Hidden).isEmpty();
}

QDateTime FolderHandheldConnection::GetFileDateTime(const QString& fileName)
{
    requireConnection();
    const QFileInfo place(LocalPath(fileName));
    const QDir folder = place.dir();
    // Sorted by name, so a pattern that finds several files gives the same one each time.
    const QFileInfoList found =
        folder.exists() ? folder.entryInfoList({place.fileName()}, QDir::Files | QDir::Hidden, QDir::Name)
                        : QFileInfoList();
    if (found.isEmpty())
        return {};
    const QDateTime born = found.first().birthTime();
    // Not every file system records a creation time. The fixed date keeps an invalid result
    // meaning only that no file was found.
    return born.isValid() ? born : QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

void FolderHandheldConnection::CopyFileToTerminal(const QString& source, const QString& target,
                                                  const Progress& progress)
{
    requireConnection();
    // A local file that is not there would empty the terminal's file: it is refused before the terminal's
    // file is touched.
    QFile from(source);
    if (!QFileInfo(source).isFile() || !from.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Klarte ikke å åpne filen %1").arg(source));
    QFile to(LocalPath(target));
    if (!to.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Klarte ikke å opprette filen %1").arg(target));
    // Taken once: a file that grows during the copy is sent only up to this size.
    const qint64 total = from.size();
    qint64 sent = 0;
    // The test comes last so that an empty file still makes one pass and reports 0 of 0. With full
    // pieces, 150000 bytes go as 65535, 65535 and 18930.
    do {
        const QByteArray piece = from.read(qMin(pieceSize_, qMax<qint64>(0, total - sent)));
        if (from.error() != QFileDevice::NoError)
            throw Exception(
                QStringLiteral("Feil # %1. Klarte ikke å lese filen (%2).").arg(from.error()).arg(source));
        if (to.write(piece) != piece.size())
            throw Exception(
                QStringLiteral("Feil # %1. Klarte ikke å skrive filen (%2).").arg(to.error()).arg(target));
        sent += piece.size();
        if (progress)
            progress(sent, total);
        // A file that shrank while it was sent ends the copy at its end.
        if (piece.isEmpty())
            break;
    } while (sent < total);
}

std::unique_ptr<IHandheldConnection> FolderHandheldConnections::Create()
{
    // Counts connections made, whether or not they later connect. Each takes reachable_ as it is
    // now, so SetReachable affects only later ones.
    ++created_;
    return std::make_unique<FolderHandheldConnection>(root_, reachable_, pieceSize_, wait_);
}
