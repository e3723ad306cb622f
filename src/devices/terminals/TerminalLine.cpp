/*
 * Turns a list of fields into one UTF-8 line and back. encode escapes whatever would be read as
 * structure, so a raw tab only parts fields and the one raw line break ends the line; decode
 * undoes this character by character.
 */
#include "devices/terminals/TerminalLine.h"

namespace TerminalLine {

QByteArray encode(const QStringList& fields)
{
    QString line;
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += QLatin1Char('\t');
        for (const QChar c : fields[i]) {
            if (c == QLatin1Char('\\'))
                line += QStringLiteral("\\\\");
            else if (c == QLatin1Char('\t'))
                line += QStringLiteral("\\t");
            else if (c == QLatin1Char('\n'))
                line += QStringLiteral("\\n");
            else if (c == QLatin1Char('\r'))
                line += QStringLiteral("\\r");
            else
                line += c;
        }
    }
    return line.toUtf8() + '\n';
}

QStringList decode(const QByteArray& line)
{
    // Starting with one empty field, an empty line gives a list of one, and a tab at the end opens
    // a last empty field.
    QStringList fields{QString()};
    const QString text = QString::fromUtf8(line).chopped(line.endsWith('\n') ? 1 : 0);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\t')) {
            fields.append(QString());
        } else if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            // Any other escaped character stands for itself, which is how a doubled backslash
            // becomes one. A lone backslash at the end is kept.
            const QChar next = text[++i];
            fields.last() += next == QLatin1Char('t')   ? QChar(u'\t')
                             : next == QLatin1Char('n') ? QChar(u'\n')
                             : next == QLatin1Char('r') ? QChar(u'\r')
                                                        : next;
        } else {
            fields.last() += c;
        }
    }
    return fields;
}

} // namespace TerminalLine
