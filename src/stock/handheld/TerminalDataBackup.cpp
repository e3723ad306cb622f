/*
 * Files a fetched data file under a running number in the backup folder. Copy makes the folder if
 * needed and then asks NextNumber, which finds the number and clears out aged copies in the same
 * pass. Asking for a number therefore changes the folder.
 */
#include "stock/handheld/TerminalDataBackup.h"

#include "frame/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Integer division drops the part day: a copy 30 days and 23 hours old counts as 30 and stays.
constexpr qint64 secondsPerDay = 24 * 60 * 60;

} // namespace

int TerminalDataBackup::NextNumber(const QString& backupFolder, const QDateTime& now)
{
    int highest = 0;
    const QDir folder(backupFolder);
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.txt")}, QDir::Files)) {
        if (file.fileName().startsWith(QLatin1Char('.')))
            continue;
        // A copy is written once and never changed, so its last change is when it was made; the birth time
        // is not kept by every file system.
        if (file.lastModified().secsTo(now) / secondsPerDay > 30)
            QFile::remove(file.filePath());
        bool isNumber = false;
        // "terminaldata.007.txt" gives 7; "notes.txt" gives "txt", which is no number and is
        // skipped.
        const int number = file.fileName().section(QLatin1Char('.'), 1, 1).toInt(&isNumber);
        if (isNumber)
            highest = qMax(highest, number);
    }
    return highest + 1;
}

QString TerminalDataBackup::Copy(const QString& sourceFile, const QString& fetchedName,
                                 const QString& backupFolder, const QDateTime& now)
{
    if (!QDir(backupFolder).exists() && !QDir().mkpath(backupFolder))
        throw Exception(QStringLiteral("Klarte ikke å opprette mappen %1").arg(backupFolder));
    const QString copy = QDir(backupFolder)
                             .filePath(QStringLiteral("%1.%2.txt")
                                           .arg(QFileInfo(fetchedName).completeBaseName())
                                           .arg(NextNumber(backupFolder, now), 3, 10, QLatin1Char('0')));
    // QFile::copy does not overwrite, so a file already there must go first.
    QFile::remove(copy);
    if (!QFile::copy(sourceFile, copy))
        throw Exception(QStringLiteral("Klarte ikke å kopiere %1 til %2").arg(sourceFile, copy));
    return copy;
}
