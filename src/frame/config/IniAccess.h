#pragma once

#include <QDate>
#include <QStringList>
#include <QTime>

// Reading and writing an ini file the way a Windows till reads it: sections and keys in any case, a key
// read where it is used with its default, numbers and booleans kept as text.
class IniAccess
{
public:
    virtual ~IniAccess() = default;

    // The value as the file holds it, without the blanks around it and without one pair of matching
    // quotes around the whole value. A key with an empty value gives the empty text, not the default.
    virtual QString ReadString(const QString& section, const QString& key,
                               const QString& defaultValue) const = 0;
    // Stores the value so that ReadString gives it back exactly; a value with a line break is refused.
    virtual void WriteString(const QString& section, const QString& key, const QString& value) = 0;

    // Key names of the section in file order, each once.
    virtual QStringList ReadSection(const QString& section) const = 0;
    virtual QStringList ReadSections() const = 0;
    virtual bool SectionExists(const QString& section) const = 0;
    virtual bool ValueExists(const QString& section, const QString& key) const = 0;
    virtual void EraseSection(const QString& section) = 0;
    virtual void DeleteKey(const QString& section, const QString& key) = 0;

    // A value that is missing, empty or not a number gives the default. Integers may be written in
    // hexadecimal as "0x1F" or "$1F".
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // True for any integer but 0.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    // A point or a comma as decimal separator.
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;
    // "hh:mm" or "hh:mm:ss".
    QTime ReadTime(const QString& section, const QString& key, const QTime& defaultValue) const;
    // "dd.mm.yyyy" or "yyyy-mm-dd".
    QDate ReadDate(const QString& section, const QString& key, const QDate& defaultValue) const;

    void WriteInteger(const QString& section, const QString& key, int value);
    // "1" or "0".
    void WriteBool(const QString& section, const QString& key, bool value);
    // With a decimal point, as few digits as give the value back.
    void WriteFloat(const QString& section, const QString& key, double value);
};
