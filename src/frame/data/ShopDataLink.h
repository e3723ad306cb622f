#pragma once

#include <QString>

// The data-link file of the shop database beside the program.
namespace ShopDataLink {

// The full path of LumoraPOS.UDL in the folder, found without regard to case.
QString FileIn(const QString& programFolder);
// "Filen <path> finnes ikke. Kan ikke koble til databasen".
QString MissingFileMessage(const QString& path);
// Lumora.UDL, the back office's own database link, lies in the folder (the functions that write there
// need it).
bool BackOfficeFileExistsIn(const QString& programFolder);

} // namespace ShopDataLink
