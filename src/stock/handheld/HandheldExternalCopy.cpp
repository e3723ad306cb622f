#include "stock/handheld/HandheldExternalCopy.h"

#include <QDir>
#include <QFile>

void HandheldExternalCopy::Copy(const QString& fetchedFile, const QString& ExternalDataFilePath,
                                bool AutoCopy, const Warning& warn)
{
    if (AutoCopy || ExternalDataFilePath.trimmed().isEmpty())
        return;
    if (!QDir().mkpath(ExternalDataFilePath)) {
        warn(QStringLiteral("Katalogen %1 finnes ikke").arg(ExternalDataFilePath));
        return;
    }
    if (!QFile::exists(fetchedFile)) {
        warn(QStringLiteral("Filen %1 finnes ikke").arg(fetchedFile));
        return;
    }
    const QString target = QDir(ExternalDataFilePath).filePath(QStringLiteral("data.txt"));
    QFile::remove(target);
    if (!QFile::copy(fetchedFile, target))
        warn(QStringLiteral("Klarte ikke å kopiere filen fra %1 til %2").arg(fetchedFile, target));
}
