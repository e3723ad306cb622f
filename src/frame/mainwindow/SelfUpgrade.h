#pragma once

#include <QByteArray>
#include <QString>

class IniAccess;
class TextLog;
class TLogger;

// The files of a self-upgrade in the program folder.
struct UpgradeFiles
{
    QString folder;          // with a trailing slash
    QString programFileName; // the program file, "LumoraPos"

    QString program() const { return folder + programFileName; }
    QString oldProgram() const { return program() + QStringLiteral(".OLD"); }
    QString package() const { return folder + QStringLiteral("LumoraPOS.zip"); }
    // The package's detached signature.
    QString signature() const { return package() + QStringLiteral(".sig"); }
    QString oldPackage() const { return package() + QStringLiteral(".OLD"); }
    QString oldSignature() const { return signature() + QStringLiteral(".OLD"); }
    // Where the package is unpacked before anything in the program folder changes.
    QString staging() const { return folder + QStringLiteral("LumoraPOS.upgrade"); }
    // Where the files the upgrade replaces wait until every new file is in place.
    QString kept() const { return staging() + QStringLiteral(".kept"); }
    // The kept files once the new ones stand: the earlier program, to become the ".OLD" one.
    QString applied() const { return staging() + QStringLiteral(".applied"); }
};

// What the self-upgrade needs around it.
class IUpgradeHost
{
public:
    virtual ~IUpgradeHost() = default;
    // Writes a package waiting in the database, and its signature, beside the program.
    virtual void SaveUpgradeFromDbToDisk() = 0;
    // Unpacks the archive into its own folder; on failure tells the user and returns false.
    virtual bool ExtractZipFile(const QString& path) = 0;
    virtual void CloseBrowser() = 0;
    virtual void PauseWithEvents(int milliseconds) = 0;
    virtual bool RestartWindows() = 0;
};

// The daily self-upgrade: a package LumoraPOS.zip beside the program (or waiting in the database) replaces
// the program and the system restarts. Only a package whose signature verifies against the upgrade key
// is applied; it is unpacked into a staging folder first, so a broken package changes nothing. Its files
// replace all the files they name or none: on a failure the files already replaced go back, the ".OLD"
// files stay as they were and the package waits for the next try. Every step goes into the text log,
// whatever its level.
class TSelfUpgrade
{
public:
    static constexpr qint64 SmallestPackageBytes = 2000;

    TSelfUpgrade(UpgradeFiles files, QByteArray publicKeyPem, IUpgradeHost& host, TextLog& textLog,
                 TLogger& logger);

    // The key upgrades are checked against: the file "Upgrade"/"PublicKeyFile" names (from the program
    // folder when relative), else the one the program ships with. Empty when the file cannot be read.
    static QByteArray PublicKey(const IniAccess& ini, const QString& programFolder);

    // True when a change file was merged into the ini file just before: then the system restarts even
    // without a package. Errors raise; the files are as they were before the failing step.
    void RunUpgrade(bool changeIniMerged);

private:
    void line(const QString& text);
    bool signatureAccepted();
    void finishEarlierRun();
    void unpackIntoStaging();
    void replaceFiles();
    void keepOldProgram();
    void keepAppliedPackage();
    void restart();

    UpgradeFiles files_;
    QByteArray publicKeyPem_;
    IUpgradeHost& host_;
    TextLog& textLog_;
    TLogger& logger_;
};
