#include "frame/sidewindows/FolderHandheldConnection.h"

#include "frame/Exception.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString notConnected = QStringLiteral("Klarte ikke å koble til terminalen");

// The entry of the folder with this name in any case, else the name as given.
QString entryIn(const QDir& folder, const QString& name)
{
    for (const QString& entry : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return name;
}

QStringList deviceParts(const QString& devicePath)
{
    QString path = devicePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts)
        if (part == QLatin1String(".") || part == QLatin1String("..") || part.contains(QLatin1Char(':')))
            throw Exception(QStringLiteral("Ugyldig filnavn på terminalen: %1").arg(devicePath));
    if (parts.isEmpty())
        throw Exception(QStringLiteral("Ugyldig filnavn på terminalen: %1").arg(devicePath));
    return parts;
}

} // namespace

FolderHandheldConnection::FolderHandheldConnection(const QString& root, bool reachable, qint64 pieceSize)
    : root_(root)
    , reachable_(reachable)
    , pieceSize_(qMax<qint64>(1, pieceSize))
{}

void FolderHandheldConnection::Connect()
{
    if (!reachable_ || !root_.exists())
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
    for (qsizetype index = 0; index + 1 < parts.size(); ++index) {
        const QString entry = entryIn(folder, parts.at(index));
        if (!folder.cd(entry))
            return folder.filePath(entry) + QLatin1Char('/') + parts.mid(index + 1).join(QLatin1Char('/'));
    }
    return folder.filePath(entryIn(folder, parts.last()));
}

void FolderHandheldConnection::CopyFileFromTerminal(const QString& source, const QString& target)
{
    requireConnection();
    const QString from = LocalPath(source);
    if (!QFileInfo(from).isFile())
        throw Exception(QStringLiteral("Filen %1 finnes ikke på terminalen").arg(source));
    if (QFileInfo::exists(target) && !QFile::remove(target))
        throw Exception(QStringLiteral("Klarte ikke å skrive filen %1").arg(target));
    if (!QFile::copy(from, target))
        throw Exception(QStringLiteral("Klarte ikke å kopiere %1 til %2").arg(source, target));
}

void FolderHandheldConnection::DeleteFileOnTerminal(const QString& fileName)
{
    requireConnection();
    const QString path = LocalPath(fileName);
    if (!QFileInfo(path).isFile() || !QFile::remove(path))
        throw Exception(QStringLiteral("Klarte ikke å slette %1 på terminalen").arg(fileName));
}

bool FolderHandheldConnection::FileExistsOnTerminal(const QString& pattern)
{
    requireConnection();
    const QFileInfo place(LocalPath(pattern));
    const QDir folder = place.dir();
    return folder.exists() && !folder.entryList({place.fileName()}, QDir::Files | QDir::Hidden).isEmpty();
}

void FolderHandheldConnection::CopyFileToTerminal(const QString& source, const QString& target,
                                                  const Progress& progress)
{
    requireConnection();
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Klarte ikke å lese filen %1").arg(source));
    QFile to(LocalPath(target));
    if (!to.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Klarte ikke å skrive %1 på terminalen").arg(target));
    const qint64 total = from.size();
    qint64 sent = 0;
    do {
        const QByteArray piece = from.read(pieceSize_);
        if (to.write(piece) != piece.size())
            throw Exception(QStringLiteral("Klarte ikke å skrive %1 på terminalen").arg(target));
        sent += piece.size();
        if (progress)
            progress(sent, total);
    } while (sent < total && !from.atEnd());
}

std::unique_ptr<IHandheldConnection> FolderHandheldConnections::Create()
{
    ++created_;
    return std::make_unique<FolderHandheldConnection>(root_, reachable_, pieceSize_);
}
