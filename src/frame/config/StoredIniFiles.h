#pragma once

#include "frame/config/IniDocument.h"
#include "frame/ProgramFolder.h"

#include <QString>

// The ini file beside the program and the files by which the back office replaces or changes it. The
// routines that move these files to and from the shop database hand their bytes to this class.
class StoredIniFiles
{
public:
    explicit StoredIniFiles(QString folder = ProgramFolder::path());

    static QString iniFileName() { return QStringLiteral("LumoraPOS.ini"); }
    QString iniFile() const;
    QString previousIniFile() const; // the ini file before the last replacement
    QString invalidIniFile() const;  // a replacement the till could not start with
    QString changeFile() const;      // a change file while it waits to be merged
    QString iniBeforeMerge() const;  // the ini file before the last merge
    QString upgradePackage() const;

    // An ini file the till can start with: it gives "Database"/"SkipSQLServerRunningTest" a value.
    static bool isUsable(const QByteArray& ini);

    // Makes the bytes the ini file, keeping the current one as the previous ini file. When the new file
    // is not usable and there is a current one, the new file is kept as the invalid ini file instead and
    // the current one stays. Returns whether the new file is now the ini file. The ini file is never
    // missing on the way, even when the power goes.
    bool replaceIniFile(const QByteArray& newIni) const;

    void saveChangeFile(const QByteArray& changes) const;

    // Merges the waiting change file into the ini file: keys the ini file has keep their values, keys
    // only the change file has are added. The ini file as it was is kept as the ini before merge, and
    // the change file is removed. False, and nothing touched, when either file is missing.
    bool applyChangeFile() const;

private:
    QString inFolder(const QString& name) const;

    QString folder_;
};

namespace Functions {

// The target as it stands, then every key of the first file written into it, then every key of the
// second, over a value the target has only with overwrite. A missing file counts as an empty one.
IniDocument MergeIniFiles(const IniDocument& first, const IniDocument& second, IniDocument target,
                          bool overwrite);
// The same over files; the target file is saved when the merge changed it.
void MergeIniFiles(const QString& firstFile, const QString& secondFile, const QString& targetFile,
                   bool overwrite);

} // namespace Functions
