/*
 * Finds the shop's data-link file in a program folder, words the message for its absence, and
 * tells whether the back office's link file lies there.
 */
#include "frame/data/ShopDataLink.h"

#include "frame/db/DataLink.h"

#include <QDir>
#include <QFileInfo>

namespace ShopDataLink {

QString FileIn(const QString& programFolder)
{
    return QDir::cleanPath(db::DataLink::findFile(programFolder, QStringLiteral("LumoraPOS.UDL")));
}

QString MissingFileMessage(const QString& path)
{
    return QStringLiteral("Filen %1 finnes ikke. Kan ikke koble til databasen")
        .arg(QDir::toNativeSeparators(path));
}

bool BackOfficeFileExistsIn(const QString& programFolder)
{
    // A directory of that name does not count.
    return QFileInfo(QDir(programFolder).filePath(QStringLiteral("Lumora.UDL"))).isFile();
}

} // namespace ShopDataLink
