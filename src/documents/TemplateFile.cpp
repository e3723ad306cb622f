/*
 * Takes a template from bytes on disk to the lines of one section, in separate steps that share no
 * state: read, decode, split, pick. Decoding either insists on a given encoding or follows the
 * byte-order mark.
 */
#include "documents/TemplateFile.h"

#include "frame/Exception.h"
#include "frame/Windows1252.h"

#include <QFile>

namespace TemplateFile {

QByteArray read(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Kan ikke lese malen %1 (%2)").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even after a failure, so without this check a cut-off template
    // would pass as complete.
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Kan ikke lese malen %1 (%2)").arg(fileName, file.errorString()));
    return bytes;
}

std::optional<QString> decodeStrict(const QByteArray& bytes, QStringConverter::Encoding encoding)
{
    // Stateless makes a sequence cut off at the end of the data an error instead of being held
    // back for a next call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
}

QString decodeByMark(const QByteArray& bytes)
{
    if (const auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding);
        const QString text = decoder.decode(bytes);
        return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    }
    return decodeAnsi(bytes);
}

QString decodeAnsi(const QByteArray& bytes)
{
    return Windows1252::decode(bytes);
}

QStringList splitLines(const QString& text)
{
    QString normal = text;
    // Pairs go first; replacing CR first would turn one CR LF into two line ends and add an empty
    // line.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normal.split(QLatin1Char('\n'));
    // Drops the empty piece after a final line end, and just that one: "a\n\n" gives "a" and "".
    // Empty text gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList ReadSection(const QStringList& lines, const QString& marker)
{
    QStringList section;
    qsizetype at = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).compare(marker, Qt::CaseInsensitive) == 0) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return section;
    // Starts at the marker itself, which the "[" test drops when it is bracketed.
    for (qsizetype i = at; i < lines.size(); ++i) {
        if (!lines.at(i).contains(QLatin1Char('[')))
            section.append(lines.at(i));
        if (i + 1 == lines.size())
            break;
        const QString& next = lines.at(i + 1);
        if (!next.isEmpty() && next.startsWith(QLatin1Char('[')))
            break;
    }
    return section;
}

} // namespace TemplateFile
