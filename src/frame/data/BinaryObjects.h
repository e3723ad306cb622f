#pragma once

#include "frame/config/StoredIniFiles.h"
#include "frame/data/TerminationRequest.h"
#include "frame/ProgramFolder.h"

#include <optional>
#include <QByteArray>
#include <QString>

class Prompter;

namespace db {
class Connection;
}

// Table BINARYOBJECT, the drop box between the back office and the till: the till's copy of its ini file
// (direction 1), and from the back office (direction 0) a new ini file, a change file or an upgrade package.
// Database and file errors raise to the caller.
class BinaryObjects
{
public:
    static QString IniKind() { return QStringLiteral("LUMORAPOS.INI"); }
    static QString ChangeKind() { return QStringLiteral("LUMORAPOS_CHANGE.INI"); }
    static QString UpgradeKind() { return QStringLiteral("LUMORAPOS"); }

    explicit BinaryObjects(db::Connection& connection, const QString& programFolder = ProgramFolder::path());

    // Creates the table when missing and adds the columns an older table lacks.
    void CreateBinaryObjectTable();

    // Stores the ini file as the till's only copy, with the values of its password and key settings blanked.
    void LoadIniFileToBinaryObjectTable();
    // Makes a new ini file from the back office the ini file (a file the till cannot start with is set aside
    // and the current one kept); true when one was waiting.
    bool SaveLumoraPOSiniFromDbToDisk();
    // As SaveLumoraPOSiniFromDbToDisk when a new ini file waits; with onlyStatus2 only one that the back
    // office marked for use while the till runs counts.
    bool CheckForLumoraPosIniReplace(bool onlyStatus2);
    // Fetches a waiting change file into the program folder; true when there was one.
    bool GetChangeIniFromDb();
    // Fetches a waiting change file and merges it into the ini file; true when it was merged.
    bool ApplyLumoraPosChangeIni();
    // Writes a waiting upgrade package as LumoraPOS.zip; true when there was one.
    bool SaveUpgradeFromDbToDisk();

    // The ini file with the values of keys that hold passwords, keys or tokens made empty; everything else
    // as it was.
    static QByteArray WithoutSecrets(const QByteArray& ini);

private:
    // The first waiting file of the kind from the back office; empty when there is none.
    std::optional<QByteArray> waiting(const QString& kind);
    void removeKind(const QString& kind);
    qint64 nextId();

    db::Connection& connection_;
    StoredIniFiles files_;
};

// The ini routines of the start-up, before the data module exists: each opens a connection of its own from
// the data-link file beside the program. Without that file they say so, ask the program to end and return
// false.
class StartupIniFiles
{
public:
    StartupIniFiles(Prompter& prompter, TerminationRequest terminate = RequestApplicationTermination,
                    QString programFolder = ProgramFolder::path());

    bool SaveLumoraPOSiniFromDbToDisk();
    bool CheckForLumoraPosIniReplace(bool onlyStatus2);
    bool ApplyLumoraPosChangeIni();

private:
    template <typename Work> bool withConnection(Work&& work);

    Prompter& prompter_;
    TerminationRequest terminate_;
    QString programFolder_;
};
