/*
 * Keeps an ini file's content in memory and reads the file again only when its existence, size or
 * modification time differs from the stamp kept with that content. Readers take the mutex,
 * refresh, then ask the document. Writers go through change(), which refreshes, edits a copy,
 * saves it and only then adopts it. The document, its stamp and the loaded flag belong together
 * and are touched only under the mutex.
 */
#include "frame/config/IniFile.h"

#include "frame/Exception.h"
#include "frame/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

IniFile::IniFile(QString fileName)
    : fileName_(std::move(fileName))
{
    const QMutexLocker lock(&mutex_);
    refresh();
}

IniFile::Stamp IniFile::stampOf(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified()};
}

IniDocument IniFile::loadDocument(const QString& fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Kan ikke lese filen %1: %2").arg(fileName, file.errorString()));
    return IniDocument::fromBytes(file.readAll());
}

void IniFile::saveDocument(const QString& fileName, const IniDocument& document)
{
    const QFileInfo info(fileName);
    QDir().mkpath(info.absolutePath());
    QString error;
    if (!PrivateFile::write(fileName, document.toBytes(), &error))
        throw Exception(QStringLiteral("Kan ikke lagre filen %1: %2").arg(fileName, error));
}

// The caller must hold mutex_. Readers ignore a false result and answer from the last content
// read, while change() turns it into an exception.
bool IniFile::refresh() const
{
    // Taken before the read, so a file that changes meanwhile no longer matches the kept stamp and
    // is read again on the next call.
    const Stamp now = stampOf(fileName_);
    if (loaded_ && now == stamp_)
        return true;
    try {
        document_ = loadDocument(fileName_);
    } catch (const Exception&) {
        return false;
    }
    stamp_ = now;
    loaded_ = true;
    return true;
}

template <typename Change> void IniFile::change(Change&& apply)
{
    const QMutexLocker lock(&mutex_);
    if (!refresh())
        throw Exception(QStringLiteral("Kan ikke lese filen %1").arg(fileName_));
    // The edit works on a copy, so document_ and stamp_ stay as they were when saving throws.
    IniDocument changed = document_;
    apply(changed);
    // An unchanged revision means the edit altered nothing, so the file is not rewritten.
    if (changed.revision() == document_.revision())
        return;
    saveDocument(fileName_, changed);
    document_ = std::move(changed);
    // Stamped anew after the save, so the next read does not reload what was just written.
    stamp_ = stampOf(fileName_);
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QMutexLocker lock(&mutex_);
    refresh();
    return document_.ReadString(section, key, defaultValue);
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    change([&](IniDocument& document) { document.WriteString(section, key, value); });
}

QStringList IniFile::ReadSection(const QString& section) const
{
    const QMutexLocker lock(&mutex_);
    refresh();
    return document_.ReadSection(section);
}

QStringList IniFile::ReadSections() const
{
    const QMutexLocker lock(&mutex_);
    refresh();
    return document_.ReadSections();
}

bool IniFile::SectionExists(const QString& section) const
{
    const QMutexLocker lock(&mutex_);
    refresh();
    return document_.SectionExists(section);
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    const QMutexLocker lock(&mutex_);
    refresh();
    return document_.ValueExists(section, key);
}

void IniFile::EraseSection(const QString& section)
{
    change([&](IniDocument& document) { document.EraseSection(section); });
}

void IniFile::DeleteKey(const QString& section, const QString& key)
{
    change([&](IniDocument& document) { document.DeleteKey(section, key); });
}
