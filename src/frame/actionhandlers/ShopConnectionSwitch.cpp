#include "frame/actionhandlers/ShopConnectionSwitch.h"

#include "frame/data/MainDataModule.h"
#include "frame/Exception.h"

namespace {

const QString fileNamePrefix = QStringLiteral("FILE NAME=");

} // namespace

QString DataModuleConnectionSwitch::ConnectionString() const
{
    return fileNamePrefix + dataModule_.DataLinkFile();
}

void DataModuleConnectionSwitch::Reconnect(const QString& connectionString)
{
    if (!connectionString.startsWith(fileNamePrefix, Qt::CaseInsensitive))
        throw Exception(QStringLiteral("Ugyldig tilkobling til databasen: %1").arg(connectionString));
    dataModule_.SwitchDataLink(connectionString.mid(fileNamePrefix.size()));
}
