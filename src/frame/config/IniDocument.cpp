/*
 * Cuts an ini file's bytes into classified lines, searches and edits that list, and joins it into
 * bytes again. fromBytes settles the encoding, parseLine gives a line its kind, name and value
 * position, and toBytes writes a line's own bytes where it still has them and encodes its text
 * where not. Key lookups go through findKey, which scans the list anew on each call, so there is
 * no index to keep in step with edits. A line position is good only until the next insertion or
 * removal.
 */
#include "frame/config/IniDocument.h"

#include "frame/Exception.h"
#include "frame/Windows1252.h"

#include <algorithm>
#include <QStringDecoder>
#include <QtEndian>

namespace {
const QByteArray utf8Bom("\xEF\xBB\xBF", 3);
const QByteArray utf16LeBom("\xFF\xFE", 2);

// Narrower than QChar::isSpace: a no-break space, for example, is part of a name or value and is
// not trimmed.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\v') || c == QLatin1Char('\f');
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

QString trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

// The case folding is Unicode's, so "Å" and "å" match as well.
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A lone carriage return counts although fromBytes splits only at line feeds: at the end of a
// value it would merge with the line end or be trimmed as a blank.
bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// Pure ASCII gives false, so such a file counts as ANSI. It reads the same either way, and
// makeEncodable changes the encoding once a text needs it.
bool isUtf8WithNonAscii(QByteArrayView bytes)
{
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes); // the decoder finds errors only while it converts
    return !decoder.hasError();
}

// Copies code units without checking them, so even an unpaired surrogate comes back unchanged from
// toUtf16Le. The caller takes an odd last byte off first.
QString fromUtf16Le(QByteArrayView bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(bytes.data() + 2 * i));
    return text;
}

QByteArray toUtf16Le(QStringView text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text[i].unicode(), bytes.data() + 2 * i);
    return bytes;
}
} // namespace

IniDocument::IniDocument() = default;

// Empty input gives no lines and the ANSI encoding, unlike a default-constructed document, which
// is UTF-8 with a byte-order mark.
IniDocument IniDocument::fromBytes(const QByteArray& bytes)
{
    IniDocument document;
    QByteArrayView body(bytes);
    if (bytes.startsWith(utf8Bom)) {
        document.encoding_ = Encoding::Utf8WithBom;
        body = body.sliced(utf8Bom.size());
    } else if (bytes.startsWith(utf16LeBom)) {
        document.encoding_ = Encoding::Utf16LeWithBom;
        body = body.sliced(utf16LeBom.size());
    } else {
        document.encoding_ = isUtf8WithNonAscii(body) ? Encoding::Utf8 : Encoding::Ansi;
    }

    bool lineBreakFound = false;
    const auto addLine = [&](QString text, QByteArray original, bool keepsBytes, bool ended) {
        QString lineEnd;
        if (ended) {
            lineEnd = QStringLiteral("\n");
            // The carriage return moves from the line to its end, in the text and the bytes alike,
            // or toBytes would write it twice. A last line without a line feed keeps its carriage
            // return as text.
            if (text.endsWith(QLatin1Char('\r'))) {
                text.chop(1);
                original.chop(1);
                lineEnd = QStringLiteral("\r\n");
            }
            // Only the first line end found sets the one for new lines; in a file with mixed line
            // ends each line still keeps its own.
            if (!lineBreakFound) {
                document.lineBreak_ = lineEnd;
                lineBreakFound = true;
            }
        }
        Line line = parseLine(std::move(text), lineEnd);
        line.bytes = std::move(original);
        line.keepsBytes = keepsBytes;
        document.lines_.append(std::move(line));
    };

    if (document.encoding_ == Encoding::Utf16LeWithBom) {
        // QString holds the file's code units as they are, so these lines need no bytes of their own.
        if (body.size() % 2 != 0) {
            document.oddTrailingByte_ = body.last(1).toByteArray();
            body.chop(1);
        }
        const QString text = fromUtf16Le(body);
        qsizetype start = 0;
        // A final line feed starts no further line: "a\nb\n" and "a\nb" both give two lines, and
        // only the empty lineEnd of the last one tells them apart. insertLine and removeLine rely
        // on that.
        while (start < text.size()) {
            const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
            const bool ended = end >= 0;
            addLine(text.mid(start, (ended ? end : text.size()) - start), {}, false, ended);
            start = ended ? end + 1 : text.size();
        }
        return document;
    }

    qsizetype start = 0;
    // Cutting at the byte 0x0A before decoding works for code page 1252 and UTF-8, where that byte
    // is always a line feed. In UTF-16 it can be half of another character, such as U+010A, hence
    // the separate branch above.
    while (start < body.size()) {
        const qsizetype end = body.indexOf('\n', start);
        const bool ended = end >= 0;
        // The bytes are kept beside the text because decoding can lose something: after a UTF-8
        // mark the body is not checked, and invalid sequences decode to replacement characters.
        const QByteArray original = body.sliced(start, (ended ? end : body.size()) - start).toByteArray();
        QString text = document.encoding_ == Encoding::Ansi ? Windows1252::decode(original)
                                                            : QString::fromUtf8(original);
        addLine(std::move(text), original, true, ended);
        start = ended ? end + 1 : body.size();
    }
    return document;
}

QByteArray IniDocument::toBytes() const
{
    const auto encode = [this](const QString& text) -> QByteArray {
        switch (encoding_) {
        case Encoding::Ansi:
            return Windows1252::encode(text);
        case Encoding::Utf16LeWithBom:
            return toUtf16Le(text);
        case Encoding::Utf8:
        case Encoding::Utf8WithBom:
            break;
        }
        return text.toUtf8();
    };

    QByteArray bytes;
    if (encoding_ == Encoding::Utf8WithBom)
        bytes = utf8Bom;
    else if (encoding_ == Encoding::Utf16LeWithBom)
        bytes = utf16LeBom;
    for (const Line& line : lines_) {
        bytes += line.keepsBytes ? line.bytes : encode(line.text);
        // The kept bytes exclude the line end, so it is encoded for every line.
        bytes += encode(line.lineEnd);
    }
    return bytes + oddTrailingByte_;
}

IniDocument::Line IniDocument::parseLine(QString text, QString lineEnd)
{
    Line line;
    line.text = std::move(text);
    line.lineEnd = std::move(lineEnd);
    const QString& t = line.text;
    qsizetype start = 0;
    while (start < t.size() && isBlank(t[start]))
        ++start;
    if (start == t.size()) {
        line.kind = Line::Kind::Blank;
        return line;
    }
    const QChar first = t[start];
    if (first == QLatin1Char(';') || first == QLatin1Char('#')) {
        line.kind = Line::Kind::Comment;
        return line;
    }
    if (first == QLatin1Char('[')) {
        // The last bracket closes the name, so "[a]b]" is the section "a]b" and text after that
        // bracket is ignored. Without a closing bracket the line is treated as a key below.
        const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
        if (close > start) {
            line.kind = Line::Kind::Section;
            line.name = trimmedBlanks(QStringView(t).mid(start + 1, close - start - 1));
            return line;
        }
    }
    // The first "=" divides the line: "a=b=c" is key "a" with value "b=c". A line such as "=x" has
    // no name and becomes Other, which lookups pass over but toBytes still writes.
    const qsizetype equals = t.indexOf(QLatin1Char('='), start);
    line.name = trimmedBlanks(QStringView(t).mid(start, (equals < 0 ? t.size() : equals) - start));
    line.valueAt = equals < 0 ? -1 : equals + 1;
    line.kind = line.name.isEmpty() ? Line::Kind::Other : Line::Kind::Key;
    return line;
}

// The value as spelt in the file, with its quotes; unquoted takes those off.
QString IniDocument::valueText(const Line& line)
{
    return line.valueAt < 0 ? QString() : trimmedBlanks(QStringView(line.text).mid(line.valueAt));
}

QString IniDocument::unquoted(const QString& valueText)
{
    // Two characters are required so that a single quote mark is not taken for both ends of a
    // pair. Only the outer pair goes: ""a"" becomes "a" with its quotes.
    if (valueText.size() >= 2 && isQuote(valueText.front()) && valueText.back() == valueText.front())
        return valueText.mid(1, valueText.size() - 2);
    return valueText;
}

QString IniDocument::encodedForFile(const QString& value)
{
    // A reader drops the blanks around a value and one pair of quotes around it; quoting such a value
    // lets it come back as it was written.
    const bool needsQuotes =
        !value.isEmpty() && (isBlank(value.front()) || isBlank(value.back()) ||
                             (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front()));
    // Double quotes serve even when the value contains them, since unquoted looks only at the two
    // ends.
    return needsQuotes ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

QList<qsizetype> IniDocument::sectionHeaders(const QString& section) const
{
    QList<qsizetype> headers;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Line::Kind::Section && sameName(lines_[i].name, section))
            headers.append(i);
    }
    return headers;
}

qsizetype IniDocument::sectionEnd(qsizetype header) const
{
    qsizetype end = header + 1;
    while (end < lines_.size() && lines_[end].kind != Line::Kind::Section)
        ++end;
    return end;
}

// A section name may occur several times; the first matching key in file order wins. The search
// starts at the headers, which is why keys before the first section are not found.
qsizetype IniDocument::findKey(const QString& section, const QString& key) const
{
    for (const qsizetype header : sectionHeaders(section)) {
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            if (lines_[i].kind == Line::Kind::Key && sameName(lines_[i].name, key))
                return i;
        }
    }
    return -1;
}

QString IniDocument::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const qsizetype at = findKey(section, key);
    return at < 0 ? defaultValue : unquoted(valueText(lines_[at]));
}

void IniDocument::WriteString(const QString& section, const QString& key, const QString& value)
{
    // Parsing trims names, so a name with outer blanks would never be found again and each write
    // would add another copy. These checks run before the first change, so a refused write leaves
    // the document as it was.
    if (section.isEmpty() || section != trimmedBlanks(section) || hasLineBreak(section))
        throw Exception(QStringLiteral("Ugyldig seksjonsnavn i ini-filen: \"%1\"").arg(section));
    // A key with "=" would be cut short when read back, and one starting with ";", "#" or "["
    // could be read as a comment or a section header.
    if (key.isEmpty() || key != trimmedBlanks(key) || hasLineBreak(key) || key.contains(QLatin1Char('=')) ||
        key.front() == QLatin1Char(';') || key.front() == QLatin1Char('#') || key.front() == QLatin1Char('['))
        throw Exception(QStringLiteral("Ugyldig nøkkelnavn i ini-filen: [%1] \"%2\"").arg(section, key));
    if (hasLineBreak(value))
        throw Exception(QStringLiteral("Verdien av [%1] %2 kan ikke inneholde linjeskift").arg(section, key));
    writeValueText(section, key, encodedForFile(value));
}

// Expects the value already spelt for the file, quotes included, and does no checking of names;
// WriteString checks them, and mergeFrom passes names that come from parsed lines.
void IniDocument::writeValueText(const QString& section, const QString& key, const QString& newValueText)
{
    const qsizetype at = findKey(section, key);
    if (at >= 0) {
        Line& line = lines_[at];
        // Compared without quotes: writing 1 over "1" in quotes leaves the line, its bytes and the
        // revision alone.
        if (unquoted(valueText(line)) == unquoted(newValueText))
            return;
        QString prefix;
        // Everything up to the old value stays, so "Key = 5" becomes "Key = 7". A key without "="
        // loses its trailing blanks and gets one.
        if (line.valueAt >= 0) {
            qsizetype valueStart = line.valueAt;
            while (valueStart < line.text.size() && isBlank(line.text[valueStart]))
                ++valueStart;
            prefix = line.text.left(valueStart);
        } else {
            prefix = line.text;
            while (!prefix.isEmpty() && isBlank(prefix.back()))
                prefix.chop(1);
            prefix += QLatin1Char('=');
        }
        const QString text = prefix + newValueText;
        makeEncodable(text);
        // Parsing again finds the new value position and yields a line without kept bytes, so
        // toBytes uses the new text. The old line end is carried over.
        Line rewritten = parseLine(text, line.lineEnd);
        lines_[at] = std::move(rewritten);
        changed();
        return;
    }

    const QString keyLine = key + QLatin1Char('=') + newValueText;
    const QList<qsizetype> headers = sectionHeaders(section);
    if (!headers.isEmpty()) {
        makeEncodable(keyLine);
        // After the section's last key or comment, so the blank lines before the next section stay there.
        const qsizetype header = headers.first();
        // Stays right under the header when the section holds nothing but blank lines. The first
        // section of the name is used, where findKey also looks first.
        qsizetype at = header + 1;
        for (qsizetype i = header + 1; i < sectionEnd(header); ++i) {
            if (lines_[i].kind != Line::Kind::Blank)
                at = i + 1;
        }
        insertLine(at, keyLine);
    } else {
        const QString headerLine = QLatin1Char('[') + section + QLatin1Char(']');
        makeEncodable(headerLine + keyLine);
        // A blank line sets the new section apart. With "\n" as line break, adding y=2 in B to
        // "[A]\nx=1" gives "[A]\nx=1\n\n[B]\ny=2": each insertLine hands the missing line end on
        // to the newest line.
        if (!lines_.isEmpty() && lines_.last().kind != Line::Kind::Blank)
            insertLine(lines_.size(), QString());
        insertLine(lines_.size(), headerLine);
        insertLine(lines_.size(), keyLine);
    }
    changed();
}

void IniDocument::insertLine(qsizetype at, const QString& text)
{
    Line line = parseLine(text, lineBreak_);
    // The test for at > 0 keeps last() from being called on an empty list.
    if (at > 0 && at == lines_.size() && lines_.last().lineEnd.isEmpty()) {
        // The file ended without a line end; the new last line takes over that ending.
        lines_.last().lineEnd = lineBreak_;
        line.lineEnd.clear();
    }
    lines_.insert(at, std::move(line));
}

void IniDocument::removeLine(qsizetype at)
{
    // The reverse of insertLine: when an unended last line goes, the line before it gives up its
    // line end, so "a\nb" without b is "a".
    if (at > 0 && at == lines_.size() - 1 && lines_.last().lineEnd.isEmpty())
        lines_[at - 1].lineEnd.clear();
    lines_.removeAt(at);
}

void IniDocument::makeEncodable(const QString& text)
{
    if (encoding_ != Encoding::Ansi || Windows1252::canEncode(text))
        return;
    // The ANSI code page cannot hold the new text: the file becomes UTF-8 rather than lose characters.
    encoding_ = Encoding::Utf8WithBom;
    // The kept bytes are in code page 1252 and would be wrong in a UTF-8 file, so all lines are
    // encoded from their text from now on, not just the new one.
    for (Line& line : lines_) {
        line.keepsBytes = false;
        line.bytes.clear();
    }
}

QStringList IniDocument::ReadSection(const QString& section) const
{
    QStringList keys;
    for (const qsizetype header : sectionHeaders(section)) {
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            // The first spelling of a repeated name is the one listed, from the same line that
            // findKey would return.
            if (lines_[i].kind == Line::Kind::Key && !keys.contains(lines_[i].name, Qt::CaseInsensitive))
                keys.append(lines_[i].name);
        }
    }
    return keys;
}

QStringList IniDocument::ReadSections() const
{
    QStringList sections;
    for (const Line& line : lines_) {
        if (line.kind == Line::Kind::Section && !sections.contains(line.name, Qt::CaseInsensitive))
            sections.append(line.name);
    }
    return sections;
}

bool IniDocument::SectionExists(const QString& section) const
{
    return !sectionHeaders(section).isEmpty();
}

bool IniDocument::ValueExists(const QString& section, const QString& key) const
{
    return findKey(section, key) >= 0;
}

void IniDocument::EraseSection(const QString& section)
{
    QList<qsizetype> headers = sectionHeaders(section);
    if (headers.isEmpty())
        return;
    // Removing lines shifts the later headers, so they are looked up again after each section.
    while (!headers.isEmpty()) {
        const qsizetype header = headers.first();
        // Backwards, so that the positions still to be removed stay valid. Comments standing above
        // the next header belong to this section and go with it.
        for (qsizetype i = sectionEnd(header) - 1; i >= header; --i)
            removeLine(i);
        headers = sectionHeaders(section);
    }
    changed();
}

void IniDocument::DeleteKey(const QString& section, const QString& key)
{
    qsizetype at = findKey(section, key);
    if (at < 0)
        return;
    // Every copy goes, so that a later duplicate does not come to light in its place.
    for (; at >= 0; at = findKey(section, key))
        removeLine(at);
    changed();
}

void IniDocument::mergeFrom(const IniDocument& other, bool overwrite)
{
    // Only sections with keys arrive, as nothing is written for an empty one, and comments of the
    // other document stay behind. Each key that changes something raises the revision by itself.
    for (const QString& section : other.ReadSections()) {
        for (const QString& key : other.ReadSection(section)) {
            if (overwrite || !ValueExists(section, key))
                writeValueText(section, key, valueText(other.lines_[other.findKey(section, key)]));
        }
    }
}
