/*
 * Builds functions that open connections from the data-link file in the program folder. The file
 * is looked up and read when the function is called, not when it is made, so each call follows the
 * file as it is then and gives null if it is missing.
 */
#include "frame/data/BackOfficeDatabase.h"

#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"
#include "frame/ProgramFolder.h"

#include <QFileInfo>

QString BackOfficeDatabase::File()
{
    const QString file = db::DataLink::findFile(ProgramFolder::path(), QStringLiteral("Lumora.UDL"));
    return !file.isEmpty() && QFileInfo::exists(file) ? file : QString();
}

BackOfficeDatabase::ConnectionFactory BackOfficeDatabase::FromProgramFolder()
{
    return []() -> std::unique_ptr<db::Connection> {
        const QString file = File();
        if (file.isEmpty())
            return nullptr;
        return std::make_unique<db::Connection>(db::DataLink::read(file));
    };
}

BackOfficeDatabase::ConnectionFactory BackOfficeDatabase::Within(int seconds)
{
    return [seconds]() -> std::unique_ptr<db::Connection> {
        const QString file = File();
        if (file.isEmpty())
            return nullptr;
        db::DataLink link = db::DataLink::read(file);
        // Set on the link read into memory; the file itself keeps its own timeouts.
        link.setValue(QStringLiteral("Connect Timeout"), QString::number(seconds));
        link.setValue(QStringLiteral("Command Timeout"), QString::number(seconds));
        return std::make_unique<db::Connection>(link);
    };
}
