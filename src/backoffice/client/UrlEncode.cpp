/*
 * Encodes text in one pass over its UTF-8 bytes, with IsUnreservedChar deciding which bytes pass
 * through unchanged.
 */
#include "backoffice/client/UrlEncode.h"

bool IsUnreservedChar(uchar byte)
{
    // The range from ' to * covers the four adjacent codes ' ( ) and *. The plus sign comes right
    // after and is left out, so a literal plus becomes %2B and stays distinct from an encoded
    // space.
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '!' || (byte >= '\'' && byte <= '*') || byte == '-' || byte == '.' || byte == '_' ||
           byte == '~';
}

QString UrlEncode(const QString& text)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QString result;
    // Three characters per byte is the worst case, so the appends below fit in the reserved space.
    result.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        // Plain char may be signed. As uchar, byte 0xC3 gives the indexes 12 and 3 and so "%C3"; a
        // negative value would index outside hexDigits.
        const uchar byte = uchar(c);
        if (IsUnreservedChar(byte)) {
            result += QLatin1Char(c);
        } else if (byte == ' ') {
            result += QLatin1Char('+');
        } else {
            result += QLatin1Char('%');
            result += QLatin1Char(hexDigits[byte >> 4]);
            result += QLatin1Char(hexDigits[byte & 0xF]);
        }
    }
    return result;
}
