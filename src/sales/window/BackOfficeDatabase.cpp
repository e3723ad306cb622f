/*
 * Returns a factory that looks up and reads the link file anew on each call, sets both timeouts on
 * the link in memory and opens a connection from it.
 */
#include "sales/window/BackOfficeDatabase.h"

#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"
#include "frame/ProgramFolder.h"

#include <QFileInfo>

BackOfficeBookings::ConnectionFactory BackOfficeDatabaseWithin(int seconds)
{
    // The seconds are captured by value, as the factory outlives this call.
    return [seconds]() -> std::unique_ptr<db::Connection> {
        const QString file = db::DataLink::findFile(ProgramFolder::path(), QStringLiteral("Lumora.UDL"));
        if (file.isEmpty() || !QFileInfo::exists(file))
            return nullptr;
        db::DataLink link = db::DataLink::read(file);
        link.setValue(QStringLiteral("Connect Timeout"), QString::number(seconds));
        link.setValue(QStringLiteral("Command Timeout"), QString::number(seconds));
        return std::make_unique<db::Connection>(link);
    };
}
