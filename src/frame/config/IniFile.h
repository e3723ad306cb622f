#pragma once

#include "frame/config/IniDocument.h"

#include <QDateTime>
#include <QMutex>

// An ini file on disk. Reads see changes that others make to the file; every write that changes a value
// is stored at once, atomically, and touches nothing else of the file. Safe to use from several threads.
class IniFile : public IniAccess
{
public:
    // A missing file reads as empty and is created by the first write.
    explicit IniFile(QString fileName);

    const QString& FileName() const { return fileName_; }

    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue) const override;
    void WriteString(const QString& section, const QString& key, const QString& value) override;
    QStringList ReadSection(const QString& section) const override;
    QStringList ReadSections() const override;
    bool SectionExists(const QString& section) const override;
    bool ValueExists(const QString& section, const QString& key) const override;
    void EraseSection(const QString& section) override;
    void DeleteKey(const QString& section, const QString& key) override;

    // The file as a document; a missing file gives an empty one. Raises when the file cannot be read.
    static IniDocument loadDocument(const QString& fileName);
    // Replaces the file with the document in one step, making its folder when missing.
    static void saveDocument(const QString& fileName, const IniDocument& document);

private:
    struct Stamp
    {
        bool exists = false;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QString& fileName);

    // False when the file exists but could not be read; the last content read stays.
    bool refresh() const;
    template <typename Change> void change(Change&& apply);

    QString fileName_;
    mutable QMutex mutex_;
    mutable IniDocument document_;
    mutable Stamp stamp_;
    mutable bool loaded_ = false;
};
