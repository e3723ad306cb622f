#pragma once

#include "frame/config/IniAccess.h"

#include <QByteArray>
#include <QList>

// An ini file in memory. Lines that no write touches keep their bytes, so a file read and written back
// unchanged is the same file; a write changes one line in place and keeps comments, blank lines and order.
// Lines whose first character is ";" or "#" are comments; a line without "=" in a section is a key with
// an empty value; keys before the first section belong to none and are kept but never read.
class IniDocument final : public IniAccess
{
public:
    enum class Encoding
    {
        Ansi, // Windows code page 1252, no byte-order mark
        Utf8, // valid UTF-8 with non-ASCII text, no byte-order mark
        Utf8WithBom,
        Utf16LeWithBom
    };

    // A new file: UTF-8 with a byte-order mark and CR LF line ends.
    IniDocument();
    // Any bytes are accepted; the encoding and line ends are taken from them.
    static IniDocument fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;

    Encoding encoding() const { return encoding_; }
    // The line end that new lines get: the first one in the file, CR LF when there is none.
    QString lineBreak() const { return lineBreak_; }
    // Goes up by one with every change.
    quint64 revision() const { return revision_; }

    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue) const override;
    void WriteString(const QString& section, const QString& key, const QString& value) override;
    QStringList ReadSection(const QString& section) const override;
    QStringList ReadSections() const override;
    bool SectionExists(const QString& section) const override;
    bool ValueExists(const QString& section, const QString& key) const override;
    void EraseSection(const QString& section) override;
    void DeleteKey(const QString& section, const QString& key) override;

    // Writes every key of other into this document with its value spelt as other spells it; a key
    // this document has already is written over only with overwrite.
    void mergeFrom(const IniDocument& other, bool overwrite);

private:
    struct Line
    {
        enum class Kind
        {
            Blank,
            Comment,
            Section,
            Key,
            Other
        };
        Kind kind = Kind::Other;
        QString text;
        QString lineEnd;
        QByteArray bytes; // the line as read, without its end; empty once the line is rewritten
        bool keepsBytes = false;
        QString name;           // section or key name
        qsizetype valueAt = -1; // where a key's value begins, -1 without "="
    };

    static Line parseLine(QString text, QString lineEnd);
    static QString valueText(const Line& line);
    static QString unquoted(const QString& valueText);
    static QString encodedForFile(const QString& value);

    QList<qsizetype> sectionHeaders(const QString& section) const;
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findKey(const QString& section, const QString& key) const;
    void writeValueText(const QString& section, const QString& key, const QString& valueText);
    void insertLine(qsizetype at, const QString& text);
    void removeLine(qsizetype at);
    void makeEncodable(const QString& text);
    void changed() { ++revision_; }

    QList<Line> lines_;
    Encoding encoding_ = Encoding::Utf8WithBom;
    QString lineBreak_ = QStringLiteral("\r\n");
    QByteArray oddTrailingByte_; // a UTF-16 file cut in the middle of a character
    quint64 revision_ = 0;
};
