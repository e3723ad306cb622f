/*
 * Turns bytes into Base64 text with line breaks and back, keeping no state between calls.
 */
#include "backoffice/model/ApiBase64.h"

namespace ApiBase64 {

namespace {

constexpr int LineLength = 76;

int sextet(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

} // namespace

QString encode(const QByteArray& bytes)
{
    const QByteArray plain = bytes.toBase64();
    QString result;
    result.reserve(plain.size() + plain.size() / LineLength * 2);
    for (qsizetype start = 0; start < plain.size(); start += LineLength) {
        const QByteArray line = plain.mid(start, LineLength);
        result += QString::fromLatin1(line);
        // The break depends on the line's length, not on more text following: 57 bytes give 76
        // characters and a closing CR LF, while 58 bytes give 80, whose last 4 stand without one.
        if (line.size() == LineLength)
            result += QStringLiteral("\r\n");
    }
    return result;
}

QByteArray decode(QStringView text)
{
    QByteArray result;
    result.reserve(text.size() * 3 / 4);
    quint32 buffer = 0;
    int bits = 0;
    for (const QChar c : text) {
        const int value = sextet(c.unicode());
        if (value < 0)
            continue;
        buffer = (buffer << 6) | quint32(value);
        bits += 6;
        // Fewer than 8 bits are left over each time, so one sextet completes at most one byte.
        // "TWE=" brings 18 bits: two bytes come out and the last 2 bits are dropped.
        if (bits >= 8) {
            bits -= 8;
            result += char((buffer >> bits) & 0xFF);
        }
    }
    return result;
}

} // namespace ApiBase64
