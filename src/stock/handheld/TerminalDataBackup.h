#pragma once

#include <QDateTime>
#include <QString>

// The numbered copies the till keeps of every data file fetched from a handheld: "<name>.<nnn>.txt" in the
// backup folder, numbered on from the highest number there. Copies more than 30 whole days old are deleted
// first, yet their numbers still count, so a number is never given twice.
class TerminalDataBackup
{
public:
    // Copies the file under the number of the name it was fetched as ("terminaldata.txt" gives
    // "terminaldata.007.txt") and returns the copy's path; raises when the folder or the copy cannot be made.
    static QString Copy(const QString& sourceFile, const QString& fetchedName, const QString& backupFolder,
                        const QDateTime& now);
    // The number the next copy in the folder gets, after deleting the old copies.
    static int NextNumber(const QString& backupFolder, const QDateTime& now);
};
