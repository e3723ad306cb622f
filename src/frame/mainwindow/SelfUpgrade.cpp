/*
 * Replaces the program's files from a package in the program folder and restarts the system.
 * RunUpgrade first completes or rolls back an interrupted run, then checks the package's size and
 * signature, unpacks it into staging, swaps the files in and renames the earlier program and the
 * package to ".OLD". The folders on disk are the state carried between runs: an applied folder
 * means the new files are all in place, while a kept folder holds files to put back. That makes
 * the order of the steps matter, because the next run reads from these folders how far the last
 * one came.
 */
#include "frame/mainwindow/SelfUpgrade.h"

#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/log/TextLog.h"
#include "frame/mainwindow/FileReplacement.h"
#include "frame/mainwindow/UpgradeSignature.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int browserClosePauseMs = 3000;

const QString shippedKey = QStringLiteral(":/upgrade/LumoraPOS_upgrade_public.pem");

QByteArray readAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

TSelfUpgrade::TSelfUpgrade(UpgradeFiles files, QByteArray publicKeyPem, IUpgradeHost& host, TextLog& textLog,
                           TLogger& logger)
    : files_(std::move(files))
    , publicKeyPem_(std::move(publicKeyPem))
    , host_(host)
    , textLog_(textLog)
    , logger_(logger)
{}

QByteArray TSelfUpgrade::PublicKey(const IniAccess& ini, const QString& programFolder)
{
    QString keyFile =
        ini.ReadString(QStringLiteral("Upgrade"), QStringLiteral("PublicKeyFile"), QString()).trimmed();
    // The shipped key is used when no file is named. A named file that cannot be read gives an
    // empty key and does not fall back to the shipped one.
    if (keyFile.isEmpty())
        return readAll(shippedKey);
    keyFile.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(keyFile))
        keyFile = QDir(programFolder).filePath(keyFile);
    return readAll(keyFile);
}

void TSelfUpgrade::line(const QString& text)
{
    textLog_.AddToLogFileAlways(text);
}

void TSelfUpgrade::RunUpgrade(bool changeIniMerged)
{
    line(QStringLiteral("Starter oppgradering"));
    // Has to come before the database is asked for a package: keepAppliedPackage renames whatever
    // package lies in the folder, so a newly written one would be put away as already applied.
    finishEarlierRun();
    host_.SaveUpgradeFromDbToDisk();

    const QFileInfo package(files_.package());
    // A package of 1999 bytes is deleted together with its signature; one of 2000 bytes goes on to
    // the signature check.
    if (package.exists() && package.size() < SmallestPackageBytes) {
        line(QStringLiteral("Filen %1 slettes fordi størrelsen er for liten til å være en programfil (%2,%3)")
                 .arg(nativePath(files_.package()))
                 .arg(package.size())
                 .arg(SmallestPackageBytes));
        QFile::remove(files_.package());
        QFile::remove(files_.signature());
        return;
    }
    if (!package.exists()) {
        line(QStringLiteral("Filen %1 finnes ikke").arg(nativePath(files_.package())));
        if (changeIniMerged)
            restart();
        return;
    }
    // A refused package stays where it is, so the next run checks it again.
    if (!signatureAccepted()) {
        if (changeIniMerged)
            restart();
        return;
    }

    // Throws before the browser is closed or a program file is touched when the package cannot be
    // unpacked.
    unpackIntoStaging();
    host_.CloseBrowser();
    // Gives the browser three seconds to end, with events still handled, before files are
    // replaced.
    host_.PauseWithEvents(browserClosePauseMs);
    replaceFiles();
    keepOldProgram();
    keepAppliedPackage();
    line(QStringLiteral("Fullført oppgradering, starter reboot..."));
    restart();
}

// A run that ended between its steps: its new files go on standing once all of them were in place,
// otherwise the files it kept go back.
void TSelfUpgrade::finishEarlierRun()
{
    // The applied folder comes from Commit, so the new files were all in place and just the
    // renaming to ".OLD" was left. Both calls skip what the earlier run had already renamed.
    if (QFileInfo(files_.applied()).isDir()) {
        keepOldProgram();
        keepAppliedPackage();
    }
    if (FileReplacement::RestoreKept(files_.folder, files_.kept()))
        line(QStringLiteral("Filene fra en avbrutt oppgradering er lagt tilbake"));
}

bool TSelfUpgrade::signatureAccepted()
{
    const QString package = nativePath(files_.package());
    QString refusal;
    // Each result other than Valid sets a refusal, which goes to both the text log and the logger
    // below.
    switch (UpgradeSignature::Verify(files_.package(), files_.signature(), publicKeyPem_)) {
    case UpgradeSignature::Result::Valid:
        return true;
    case UpgradeSignature::Result::Missing:
        refusal =
            QStringLiteral("Oppgraderingspakken %1 er ikke signert, og blir ikke installert").arg(package);
        break;
    case UpgradeSignature::Result::Invalid:
        refusal =
            QStringLiteral("Signaturen til oppgraderingspakken %1 er ugyldig, og pakken blir ikke installert")
                .arg(package);
        break;
    case UpgradeSignature::Result::KeyUnusable:
        refusal = QStringLiteral("Nøkkelen for oppgraderinger kan ikke brukes, og %1 blir ikke installert")
                      .arg(package);
        break;
    }
    line(refusal);
    logger_.LogError(QStringLiteral("Upgrade refused: {Reason}"), {refusal});
    return false;
}

void TSelfUpgrade::unpackIntoStaging()
{
    const QString missing = QStringLiteral("Klarer ikke oppgradere, fordi %1 ikke finnes etter utpakking")
                                .arg(files_.programFileName);
    QDir staging(files_.staging());
    // Leftovers of an earlier unpacking would otherwise be installed along with the new files.
    staging.removeRecursively();
    // ExtractZipFile unpacks into the archive's own folder, so the package is copied into staging
    // to make its files land there.
    const QString stagedPackage = staging.filePath(QFileInfo(files_.package()).fileName());
    if (!QDir().mkpath(staging.path()) || !QFile::copy(files_.package(), stagedPackage))
        throw Exception(QStringLiteral("Klarte ikke å lage katalogen %1").arg(nativePath(staging.path())));
    const bool unpacked = host_.ExtractZipFile(stagedPackage);
    // The copy must go before replaceFiles, which moves every file it finds in staging into the
    // program folder.
    QFile::remove(stagedPackage);
    // The program file must be at the top level of the package; without it the upgrade is given
    // up, even if the unpacking succeeded.
    if (!unpacked || !QFileInfo(staging.filePath(files_.programFileName)).isFile()) {
        staging.removeRecursively();
        throw Exception(missing);
    }
}

void TSelfUpgrade::replaceFiles()
{
    // A package made on Windows carries no permissions; the till must still start after the restart.
    const QString stagedProgram = QDir(files_.staging()).filePath(files_.programFileName);
    QFile::setPermissions(stagedProgram, QFile::permissions(stagedProgram) | QFile::ReadOwner |
                                             QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                             QFile::ReadOther | QFile::ExeOther);
    const QDir staging(files_.staging());
    // The names are collected before the first move, because moving files while the iterator walks
    // the folder would change what it finds. They are relative to staging, so "sub/a.dll" ends up
    // as "sub/a.dll" below the program folder.
    QStringList staged;
    QDirIterator found(staging.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (found.hasNext())
        staged.append(staging.relativeFilePath(found.next()));
    staged.sort();

    FileReplacement replacement(files_.folder, files_.kept());
    try {
        if (QFile::exists(files_.oldProgram())) {
            line(QStringLiteral("Sletter filen ") + nativePath(files_.oldProgram()));
            // Clears the name that keepOldProgram later renames to. It goes through replacement so
            // that Undo covers it too.
            replacement.Remove(files_.oldProgram());
        }
        for (const QString& name : std::as_const(staged))
            replacement.Move(staging.filePath(name), QDir(files_.folder).filePath(name));
        replacement.Commit(files_.applied());
    } catch (const Exception& error) {
        line(error.message());
        try {
            replacement.Undo();
        } catch (const Exception& stuck) {
            // A failing Undo is only logged, so the throw below still passes on the error that
            // stopped the replacement.
            line(stuck.message());
        }
        QDir(files_.staging()).removeRecursively();
        throw;
    }
    QDir(files_.staging()).removeRecursively();
}

void TSelfUpgrade::keepOldProgram()
{
    const QString name = files_.programFileName;
    const QString earlier = QDir(files_.applied()).filePath(name);
    if (QFile::exists(earlier)) {
        // QFile::rename does not overwrite, so it fails if an ".OLD" program is still there. The
        // exception leaves the applied folder standing for the next run's finishEarlierRun.
        if (!QFile::rename(earlier, files_.oldProgram())) {
            const QString failed = QStringLiteral("Klarte ikke endre navn fra %1 til %1.OLD").arg(name);
            line(failed);
            throw Exception(failed);
        }
        line(QStringLiteral("Endret navn på %1 til %1.OLD").arg(name));
    }
}

void TSelfUpgrade::keepAppliedPackage()
{
    if (QFile::exists(files_.package())) {
        if (QFile::exists(files_.oldPackage()))
            line(QStringLiteral("Sletter filen ") + nativePath(files_.oldPackage()));
        line(QStringLiteral("Endrer navn på filen ") + nativePath(files_.package()) +
             QStringLiteral(" til ") + nativePath(files_.oldPackage()));
        // The old package has to be removed first, as QFile::rename refuses an existing target.
        if (QFile::exists(files_.oldPackage()) && !QFile::remove(files_.oldPackage()))
            throw Exception(
                QStringLiteral("Klarte ikke å slette filen %1").arg(nativePath(files_.oldPackage())));
        if (!QFile::rename(files_.package(), files_.oldPackage()))
            throw Exception(QStringLiteral("Klarte ikke endre navn fra %1 til %2")
                                .arg(nativePath(files_.package()), nativePath(files_.oldPackage())));
        QFile::remove(files_.oldSignature());
        QFile::rename(files_.signature(), files_.oldSignature());
    }
    // Comes last: while this folder exists, the next run knows that the renaming may be
    // unfinished.
    QDir(files_.applied()).removeRecursively();
}

void TSelfUpgrade::restart()
{
    // A failed restart is logged and not raised, so RunUpgrade returns normally.
    line(host_.RestartWindows() ? QStringLiteral("Reboot OK") : QStringLiteral("Reboot IKKE OK"));
}
