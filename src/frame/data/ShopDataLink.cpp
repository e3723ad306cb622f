#include "frame/data/ShopDataLink.h"

#include "frame/db/DataLink.h"

#include <QDir>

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

} // namespace ShopDataLink
