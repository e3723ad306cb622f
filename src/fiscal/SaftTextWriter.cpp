#include "fiscal/SaftTextWriter.h"

#include "fiscal/SaftSchema.h"
#include "frame/Exception.h"

#include <algorithm>

SaftTextWriter::SaftTextWriter(QString& text, int depth)
    : text_(text)
    , depth_(depth)
{}

void SaftTextWriter::open(const QString& name)
{
    indent();
    text_ += QLatin1Char('<');
    tag(name);
    text_ += QLatin1Char('>');
    ++depth_;
}

void SaftTextWriter::close(const QString& name)
{
    --depth_;
    indent();
    text_ += QLatin1String("</");
    tag(name);
    text_ += QLatin1Char('>');
}

void SaftTextWriter::element(const QString& name, const QString& value)
{
    indent();
    text_ += QLatin1Char('<');
    tag(name);
    text_ += QLatin1Char('>');
    escaped(value, name);
    text_ += QLatin1String("</");
    tag(name);
    text_ += QLatin1Char('>');
}

void SaftTextWriter::empty(const QString& name)
{
    indent();
    text_ += QLatin1Char('<');
    tag(name);
    text_ += QLatin1String("/>");
}

void SaftTextWriter::indent()
{
    static const QString blanks(128, QLatin1Char(' '));
    text_ += QLatin1Char('\n');
    text_ += QStringView(blanks).first(std::min<qsizetype>(4 * depth_, blanks.size()));
}

void SaftTextWriter::tag(const QString& name)
{
    text_ += SaftSchema::Prefix;
    text_ += QLatin1Char(':');
    text_ += name;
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
