/*
 * Manages the ini file in one folder together with the copies and change file around it. A
 * replacement is checked first, then either kept aside as invalid or written over the ini file
 * after a copy of the current one is made. A change file is saved, waits on disk, and is later
 * merged by applyChangeFile, which removes it last. The file helpers throw on failure, so a failed
 * step stops the ones after it.
 */
#include "frame/config/StoredIniFiles.h"

#include "frame/config/IniFile.h"
#include "frame/Exception.h"
#include "frame/PrivateFile.h"

#include <QDir>
#include <QFile>

namespace {
void removeIfPresent(const QString& fileName)
{
    QFile file(fileName);
    if (file.exists() && !file.remove())
        throw Exception(QStringLiteral("Kan ikke slette filen %1: %2").arg(fileName, file.errorString()));
}

void copyFile(const QString& from, const QString& to)
{
    // QFile::copy refuses to overwrite, so callers remove the target first.
    QFile source(from);
    if (!source.copy(to))
        throw Exception(
            QStringLiteral("Kan ikke kopiere filen %1 til %2: %3").arg(from, to, source.errorString()));
}

void writeFile(const QString& fileName, const QByteArray& bytes)
{
    QString error;
    if (!PrivateFile::write(fileName, bytes, &error))
        throw Exception(QStringLiteral("Kan ikke lagre filen %1: %2").arg(fileName, error));
}
} // namespace

StoredIniFiles::StoredIniFiles(QString folder)
    : folder_(std::move(folder))
{}

QString StoredIniFiles::inFolder(const QString& name) const
{
    return QDir(folder_).filePath(name);
}

QString StoredIniFiles::iniFile() const
{
    return inFolder(iniFileName());
}

QString StoredIniFiles::previousIniFile() const
{
    return inFolder(QStringLiteral("LumoraPOS.ini.old"));
}

QString StoredIniFiles::invalidIniFile() const
{
    return inFolder(QStringLiteral("LumoraPOS.ini.invalid"));
}

QString StoredIniFiles::changeFile() const
{
    return inFolder(QStringLiteral("LUMORAPOS_CHANGE.INI"));
}

QString StoredIniFiles::iniBeforeMerge() const
{
    return inFolder(QStringLiteral("LumoraPOS_old.ini"));
}

QString StoredIniFiles::upgradePackage() const
{
    return inFolder(QStringLiteral("LumoraPOS.zip"));
}

bool StoredIniFiles::isUsable(const QByteArray& ini)
{
    // The default is empty, so a missing key and a key with an empty value both make the file
    // unusable.
    return !IniDocument::fromBytes(ini)
                .ReadString(QStringLiteral("Database"), QStringLiteral("SkipSQLServerRunningTest"), QString())
                .isEmpty();
}

bool StoredIniFiles::replaceIniFile(const QByteArray& newIni) const
{
    const bool hasCurrent = QFile::exists(iniFile());
    removeIfPresent(previousIniFile());
    // Without a current ini file even an unusable one is accepted and written below.
    if (!isUsable(newIni) && hasCurrent) {
        removeIfPresent(invalidIniFile());
        writeFile(invalidIniFile(), newIni);
        return false;
    }
    // Copied rather than renamed, so the ini file stays in place until the new one is written.
    if (hasCurrent)
        copyFile(iniFile(), previousIniFile());
    writeFile(iniFile(), newIni);
    return true;
}

void StoredIniFiles::saveChangeFile(const QByteArray& changes) const
{
    writeFile(changeFile(), changes);
}

bool StoredIniFiles::applyChangeFile() const
{
    if (!QFile::exists(changeFile()) || !QFile::exists(iniFile()))
        return false;
    removeIfPresent(iniBeforeMerge());
    copyFile(iniFile(), iniBeforeMerge());
    // The ini file is both second source and target, so its own values win. With A=1 and B=2 in
    // the change file and A=5 in the ini file, the first pass gives A=1, B=2 and the second
    // restores A=5, leaving A=5, B=2.
    Functions::MergeIniFiles(changeFile(), iniFile(), iniFile(), true);
    // Removed only after the merge, so the changes still wait on disk when the merge throws.
    removeIfPresent(changeFile());
    return true;
}

namespace Functions {

IniDocument MergeIniFiles(const IniDocument& first, const IniDocument& second, IniDocument target,
                          bool overwrite)
{
    // The overwrite argument does not govern this pass: the first document replaces target values
    // in either case.
    target.mergeFrom(first, true);
    target.mergeFrom(second, overwrite);
    return target;
}

void MergeIniFiles(const QString& firstFile, const QString& secondFile, const QString& targetFile,
                   bool overwrite)
{
    const IniDocument target = IniFile::loadDocument(targetFile);
    const IniDocument merged =
        MergeIniFiles(IniFile::loadDocument(firstFile), IniFile::loadDocument(secondFile), target, overwrite);
    if (merged.revision() != target.revision())
        IniFile::saveDocument(targetFile, merged);
}

} // namespace Functions
