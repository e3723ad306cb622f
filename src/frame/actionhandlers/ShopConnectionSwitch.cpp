/*
 * Presents the data module's data-link file as a connection string and accepts only strings of
 * that same form back.
 */
#include "frame/actionhandlers/ShopConnectionSwitch.h"

#include "frame/data/MainDataModule.h"
#include "frame/Exception.h"

QString DataModuleConnectionSwitch::ConnectionString() const
{
    return DataLinkConnectionString(dataModule_.DataLinkFile());
}

void DataModuleConnectionSwitch::Reconnect(const QString& connectionString)
{
    const QString fileNamePrefix = DataLinkConnectionString(QString());
    if (!connectionString.startsWith(fileNamePrefix, Qt::CaseInsensitive))
        throw Exception(QStringLiteral("Ugyldig tilkobling til databasen: %1").arg(connectionString));
    // Passes on what follows the ten-character prefix, so "file name=shop.udl" gives "shop.udl".
    dataModule_.SwitchDataLink(connectionString.mid(fileNamePrefix.size()));
}
