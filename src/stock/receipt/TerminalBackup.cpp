/*
 * Goes once through the folder's .txt files, deleting the outdated ones and noting the highest
 * number among those kept, then copies the source under that number plus one. A folder that cannot
 * be created and a copy that fails are both raised as an Exception.
 */
#include "stock/receipt/TerminalBackup.h"

#include "frame/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString TerminalBackup::Copy(const QString& sourceFile, const QString& backupFolder, const QDateTime& now)
{
    QDir folder(backupFolder);
    if (!folder.exists() && !QDir().mkpath(backupFolder))
        throw Exception(QStringLiteral("Klarte ikke å opprette mappen %1").arg(backupFolder));
    int highest = 0;
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.txt")}, QDir::Files)) {
        // Not every file system records a birth time; the last change stands in for it.
        const QDateTime born = file.birthTime().isValid() ? file.birthTime() : file.lastModified();
        if (born.daysTo(now) > 30) {
            QFile::remove(file.filePath());
            continue;
        }
        // The count is shared by all source names: after a.007.txt, b.txt becomes b.008.txt. A
        // middle part that is no number counts as 0.
        const QStringList parts = file.fileName().split(QLatin1Char('.'));
        if (parts.size() > 2)
            highest = qMax(highest, parts.at(1).toInt());
    }
    const QString copy = folder.filePath(QStringLiteral("%1.%2.txt")
                                             .arg(QFileInfo(sourceFile).completeBaseName())
                                             .arg(highest + 1, 3, 10, QLatin1Char('0')));
    // QFile::copy never overwrites, so a file of that name has to go first.
    QFile::remove(copy);
    if (!QFile::copy(sourceFile, copy))
        throw Exception(QStringLiteral("Klarte ikke å kopiere %1 til %2").arg(sourceFile, copy));
    return copy;
}
