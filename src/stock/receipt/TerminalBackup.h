#pragma once

#include <QDateTime>
#include <QString>

// Numbered copies of the files read from handheld terminals, "<name>.<nnn>.txt" in the backup folder; copies
// older than 30 days are removed first.
class TerminalBackup
{
public:
    // Copies the file and returns the copy's path.
    static QString Copy(const QString& sourceFile, const QString& backupFolder, const QDateTime& now);
};
