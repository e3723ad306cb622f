#pragma once

#include <QByteArray>
#include <QString>
#include <QStringConverter>

// The code page of the text files exchanged with the handheld ("CEDevice"/"CodePage"). A file that begins
// with a Unicode byte-order mark is read in the encoding the mark names, whatever the setting.
class HandheldCodePage
{
public:
    static QString defaultName() { return QStringLiteral("Windows-1252"); }

    // Raises for a code page the till does not know.
    explicit HandheldCodePage(const QString& name = defaultName());

    QString decode(const QByteArray& bytes) const;
    // Characters the code page lacks come out as "?".
    QByteArray encode(const QString& text) const;

private:
    // Qt's converters lack the Windows ANSI code page, which has its own codec here.
    bool windows1252_ = true;
    QStringConverter::Encoding encoding_ = QStringConverter::Latin1;
};
