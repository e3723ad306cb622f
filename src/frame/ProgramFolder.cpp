/*
 * Builds absolute paths from one process-wide override, or from the application's directory when
 * no override is set. Both forms end in a slash, so filePath can simply append.
 */
#include "frame/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace ProgramFolder {

namespace {
QString& overridden()
{
    static QString folder;
    return folder;
}

QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder.append(QLatin1Char('/'));
    return folder;
}
} // namespace

QString path()
{
    if (!overridden().isEmpty())
        return overridden();
    return withSlash(QCoreApplication::applicationDirPath());
}

QString filePath(const QString& relative)
{
    return path() + relative;
}

void setPath(const QString& folder)
{
    // An empty folder clears the override, which brings the application's directory back.
    overridden() = folder.isEmpty() ? QString() : withSlash(QDir(folder).absolutePath());
}

} // namespace ProgramFolder
