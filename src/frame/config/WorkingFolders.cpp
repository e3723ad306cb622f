/*
 * Makes sure a fixed set of working folders exists under the program folder: one function lists
 * the names, the other creates what is missing and gathers the failures for the caller.
 */
#include "frame/config/WorkingFolders.h"

#include <QDir>

namespace WorkingFolders {

QStringList names()
{
    return {QStringLiteral("Attachment"), QStringLiteral("TerminalBackup"),
            QStringLiteral("Log"),        QStringLiteral("Receipt"),
            QStringLiteral("Bank"),       QStringLiteral("Creditslip"),
            QStringLiteral("Returnslip"), QStringLiteral("Z"),
            QStringLiteral("X"),          QStringLiteral("Report"),
            QStringLiteral("Timelog"),    QStringLiteral("Label"),
            QStringLiteral("Quote"),      QStringLiteral("TaxFree")};
}

QStringList createMissing(const QString& programFolder)
{
    const QDir folder(programFolder);
    QStringList failed;
    for (const QString& name : names()) {
        // mkpath also succeeds when the folder is already there, and one failure does not stop the
        // rest.
        if (!folder.mkpath(name))
            failed.append(folder.filePath(name));
    }
    return failed;
}

} // namespace WorkingFolders
