#include "fiscal/SaftTextWriter.h"

#include "fiscal/SaftSchema.h"
#include "frame/Exception.h"

#include <algorithm>
#include <QStringBuilder>

SaftTextWriter::SaftTextWriter(QString& text, int depth)
    : text_(text)
    , depth_(depth)
{}

// Each tag goes onto the text in one append: the text is grown millions of times in an export.
void SaftTextWriter::open(const QString& name)
{
    text_ += indent() % QLatin1Char('<') % SaftSchema::Prefix % QLatin1Char(':') % name % QLatin1Char('>');
    ++depth_;
}

void SaftTextWriter::close(const QString& name)
{
    --depth_;
    text_ += indent() % QLatin1String("</") % SaftSchema::Prefix % QLatin1Char(':') % name % QLatin1Char('>');
}

void SaftTextWriter::element(const QString& name, const QString& value)
{
    text_ += indent() % QLatin1Char('<') % SaftSchema::Prefix % QLatin1Char(':') % name % QLatin1Char('>');
    escaped(value, name);
    text_ += QLatin1String("</") % SaftSchema::Prefix % QLatin1Char(':') % name % QLatin1Char('>');
}

void SaftTextWriter::empty(const QString& name)
{
    text_ += indent() % QLatin1Char('<') % SaftSchema::Prefix % QLatin1Char(':') % name % QLatin1String("/>");
}

QStringView SaftTextWriter::indent() const
{
    static const QString blanks = QLatin1Char('\n') + QString(128, QLatin1Char(' '));
    return QStringView(blanks).first(1 + std::min<qsizetype>(4 * depth_, blanks.size() - 1));
}

// The escapes of the document's writer; characters it refuses are refused here too.
void SaftTextWriter::escaped(const QString& value, const QString& name)
{
    qsizetype plain = 0; // the start of the characters not appended yet
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value.at(i).unicode();
        QLatin1String escape;
        switch (c) {
        case u'<':
            escape = QLatin1String("&lt;");
            break;
        case u'>':
            escape = QLatin1String("&gt;");
            break;
        case u'&':
            escape = QLatin1String("&amp;");
            break;
        case u'"':
            escape = QLatin1String("&quot;");
            break;
        case u'\t':
        case u'\n':
        case u'\r':
            continue;
        default:
            if (c < 0x20 || c >= 0xfffe)
                throw Exception(
                    QStringLiteral("SAF-T: %1 har et tegn som ikke kan stå i en XML-fil").arg(name));
            continue;
        }
        text_ += QStringView(value).sliced(plain, i - plain);
        text_ += escape;
        plain = i + 1;
    }
    text_ += QStringView(value).sliced(plain);
}
