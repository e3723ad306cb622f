#pragma once

#include <QString>

// The data-link file of the shop database beside the program.
namespace ShopDataLink {

// The full path of LumoraPOS.UDL in the folder, found without regard to case.
QString FileIn(const QString& programFolder);
// "Filen <path> finnes ikke. Kan ikke koble til databasen".
QString MissingFileMessage(const QString& path);

} // namespace ShopDataLink
