#include "frame/log/FileSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TFileSink::TFileSink(const QString& filename)
{
    if (!filename.isEmpty() && QDir().mkpath(QFileInfo(filename).absolutePath()))
        FFilename = filename;
}

void TFileSink::Write(const ILogEntryPtr& entry)
{
    if (FFilename.isEmpty() || !entry)
        return;
    // A full disk or a locked file loses this event only.
    QFile file(FFilename);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write((entry->FormatTemplate() + QLatin1String("\r\n")).toUtf8());
}
