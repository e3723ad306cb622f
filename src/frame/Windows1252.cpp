/*
 * Converts between UTF-16 and single bytes with one 32-entry table for 0x80 to 0x9F; outside that
 * range the byte and the character have the same number. Decoding indexes the table, encoding
 * searches it backwards through byteOf.
 */
#include "frame/Windows1252.h"

#include <array>

namespace Windows1252 {

namespace {
// 0x80 to 0x9F; the five bytes the code page leaves unassigned keep their C1 control character.
constexpr std::array<char16_t, 32> upperControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int byteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // The index gives the byte: U+20AC stands at index 0 and becomes 0x80, U+2026 at index 5
    // becomes 0x85. U+0080 is not in the table and yields -1.
    for (std::size_t i = 0; i < upperControlRange.size(); ++i) {
        if (upperControlRange[i] == c)
            return int(0x80 + i);
    }
    return -1;
}
} // namespace

QString decode(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes) {
        // Plain char may be signed; without the cast a byte such as 0xE5 could turn negative and
        // miss its range.
        const auto byte = static_cast<unsigned char>(b);
        *out++ = QChar(byte >= 0x80 && byte < 0xA0 ? upperControlRange[byte - 0x80] : char16_t(byte));
    }
    return text;
}

QByteArray encode(QStringView text, bool* ok)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    bool all = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character the code page lacks, so it becomes one "?".
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        const int byte = text[i].isSurrogate() ? -1 : byteOf(text[i].unicode());
        all = all && byte >= 0;
        bytes.append(byte >= 0 ? char(byte) : '?');
    }
    if (ok)
        *ok = all;
    return bytes;
}

bool canEncode(QStringView text)
{
    // Surrogates need no pairing here, since either half already fails the lookup.
    for (const QChar c : text) {
        if (byteOf(c.unicode()) < 0)
            return false;
    }
    return true;
}

} // namespace Windows1252
