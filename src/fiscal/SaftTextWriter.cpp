#include "fiscal/SaftTextWriter.h"

#include "fiscal/SaftSchema.h"
#include "frame/Exception.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

const QByteArray TextWriterPrefix = SaftSchema::Prefix.toUtf8();
constexpr int MostBlanks = 128;

// Room for n more bytes at the end of the text, returned for the caller to fill: the text is grown
// millions of times in an export, each tag in one step.
char* grownBy(QByteArray& text, qsizetype n)
{
    const qsizetype at = text.size();
    text.resize(at + n);
    return text.data() + at;
}

char* copied(char* to, QByteArrayView bytes)
{
    std::memcpy(to, bytes.data(), size_t(bytes.size()));
    return to + bytes.size();
}

// The digits of a magnitude, written backwards from the end of the buffer; returns where they start.
char* digitsBefore(char* end, quint64 magnitude)
{
    do {
        *--end = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    return end;
}

} // namespace

SaftTextWriter::SaftTextWriter(QByteArray& text, int depth)
    : text_(text)
    , depth_(depth)
{}

char* SaftTextWriter::startTag(QByteArrayView name, qsizetype extra)
{
    const qsizetype blanks = std::min(4 * depth_, MostBlanks);
    return startTagAt(grownBy(text_, 1 + blanks + 1 + TextWriterPrefix.size() + 1 + name.size() + extra),
                      name, blanks);
}

char* SaftTextWriter::startTagAt(char* to, QByteArrayView name, qsizetype blanks)
{
    *to++ = '\n';
    std::memset(to, ' ', size_t(blanks));
    to += blanks;
    *to++ = '<';
    to = copied(to, TextWriterPrefix);
    *to++ = ':';
    return copied(to, name);
}

char* SaftTextWriter::endTag(QByteArrayView name, qsizetype extra)
{
    return endTagAt(grownBy(text_, 2 + TextWriterPrefix.size() + 1 + name.size() + 1 + extra), name);
}

char* SaftTextWriter::endTagAt(char* to, QByteArrayView name)
{
    *to++ = '<';
    *to++ = '/';
    to = copied(to, TextWriterPrefix);
    *to++ = ':';
    to = copied(to, name);
    *to++ = '>';
    return to;
}

void SaftTextWriter::open(QByteArrayView name)
{
    *startTag(name, 1) = '>';
    ++depth_;
}

void SaftTextWriter::close(QByteArrayView name)
{
    --depth_;
    const qsizetype blanks = std::min(4 * depth_, MostBlanks);
    char* to = grownBy(text_, 1 + blanks);
    *to++ = '\n';
    std::memset(to, ' ', size_t(blanks));
    endTag(name, 0);
}

void SaftTextWriter::element(QByteArrayView name, QStringView value)
{
    *startTag(name, 1) = '>';
    escaped(value, name);
    endTag(name, 0);
}

void SaftTextWriter::utf8Element(QByteArrayView name, QByteArrayView value)
{
    const bool asItStands = std::all_of(value.begin(), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x80 && c != '<' && c != '>' && c != '&' && c != '"';
    });
    if (!asItStands) {
        element(name, QString::fromUtf8(value));
        return;
    }
    plain(name, value);
}

// Most of an export's elements: the whole element grows the text once.
void SaftTextWriter::plain(QByteArrayView name, QByteArrayView value)
{
    const qsizetype blanks = std::min(4 * depth_, MostBlanks);
    const qsizetype tag = TextWriterPrefix.size() + 1 + name.size();
    char* to = grownBy(text_, 1 + blanks + 1 + tag + 1 + value.size() + 2 + tag + 1);
    to = startTagAt(to, name, blanks);
    *to++ = '>';
    endTagAt(copied(to, value), name);
}

void SaftTextWriter::number(QByteArrayView name, qint64 value)
{
    char digits[24];
    char* const end = digits + sizeof digits;
    char* start = digitsBefore(end, value < 0 ? 0 - quint64(value) : quint64(value));
    if (value < 0)
        *--start = '-';
    plain(name, QByteArrayView(start, end - start));
}

void SaftTextWriter::amount(QByteArrayView name, Money value)
{
    // Rounded half away from zero by whole-number division: millions of amounts are written.
    constexpr qint64 MicrosPerCent = Money::MicrosPerUnit / 100;
    const qint64 micros = value.micros();
    qint64 cents = micros / MicrosPerCent;
    const qint64 rest = micros % MicrosPerCent;
    if (micros > std::numeric_limits<qint64>::max() - MicrosPerCent ||
        micros < std::numeric_limits<qint64>::min() + MicrosPerCent)
        cents = value.roundedTo(2).micros() / MicrosPerCent; // at the edge of the range, raises as it did
    else if (2 * rest >= MicrosPerCent)
        ++cents;
    else if (2 * rest <= -MicrosPerCent)
        --cents;
    const quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
    char digits[32];
    char* const end = digits + sizeof digits;
    char* start = end;
    *--start = char('0' + magnitude % 10);
    *--start = char('0' + magnitude / 10 % 10);
    *--start = '.';
    start = digitsBefore(start, magnitude / 100);
    if (cents < 0)
        *--start = '-';
    plain(name, QByteArrayView(start, end - start));
}

void SaftTextWriter::empty(QByteArrayView name)
{
    char* to = startTag(name, 2);
    *to++ = '/';
    *to = '>';
}

// The escapes of the document's writer; characters it refuses are refused here too. Plain ASCII, what
// nearly every value is, is copied as it stands; the rest goes through the UTF-8 encoder.
void SaftTextWriter::escaped(QStringView value, QByteArrayView name)
{
    qsizetype plainUpTo = 0;
    while (plainUpTo < value.size()) {
        const char16_t c = value[plainUpTo].unicode();
        if (c >= 0x80 || c < 0x20 || c == u'<' || c == u'>' || c == u'&' || c == u'"')
            break;
        ++plainUpTo;
    }
    char* to = grownBy(text_, plainUpTo);
    for (qsizetype i = 0; i < plainUpTo; ++i)
        to[i] = char(value[i].unicode());
    if (plainUpTo == value.size())
        return;

    QString rest;
    rest.reserve(value.size() - plainUpTo);
    for (qsizetype i = plainUpTo; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        switch (c) {
        case u'<':
            rest += QLatin1String("&lt;");
            break;
        case u'>':
            rest += QLatin1String("&gt;");
            break;
        case u'&':
            rest += QLatin1String("&amp;");
            break;
        case u'"':
            rest += QLatin1String("&quot;");
            break;
        case u'\t':
        case u'\n':
        case u'\r':
            rest += QChar(c);
            break;
        default:
            if (c < 0x20 || c >= 0xfffe)
                throw Exception(QStringLiteral("SAF-T: %1 har et tegn som ikke kan stå i en XML-fil")
                                    .arg(QString::fromLatin1(name)));
            rest += QChar(c);
        }
    }
    text_ += rest.toUtf8();
}
