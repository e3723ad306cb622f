/*
 * Converts between bytes and text in a code page chosen by name at construction, though a byte
 * order mark in incoming data overrides that choice.
 */
#include "stock/handheld/HandheldCodePage.h"

#include "frame/Exception.h"
#include "frame/Windows1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

HandheldCodePage::HandheldCodePage(const QString& name)
{
    const QString key = name.trimmed().toLower();
    // Tested first because Qt's encoding names don't cover this code page; " CP1252 " matches
    // after trimming and lowercasing.
    if (key == QLatin1String("windows-1252") || key == QLatin1String("cp1252") ||
        key == QLatin1String("1252"))
        return;
    const std::optional<QStringConverter::Encoding> encoding =
        QStringConverter::encodingForName(key.toLatin1().constData());
    if (!encoding)
        throw Exception(QStringLiteral("Tegnsettet \"%1\" i CEDevice/CodePage er ukjent").arg(name));
    windows1252_ = false;
    encoding_ = *encoding;
}

QString HandheldCodePage::decode(const QByteArray& bytes) const
{
    // Detection relies on a byte order mark, so unmarked UTF-8 is still read in the configured
    // code page.
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked);
        return decoder.decode(bytes);
    }
    if (windows1252_)
        return Windows1252::decode(bytes);
    QStringDecoder decoder(encoding_);
    return decoder.decode(bytes);
}

QByteArray HandheldCodePage::encode(const QString& text) const
{
    if (windows1252_)
        return Windows1252::encode(text);
    // By default the encoder writes no byte order mark.
    QStringEncoder encoder(encoding_);
    return encoder.encode(text);
}
