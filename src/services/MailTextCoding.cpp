/*
 * Turns the bytes of a received mail into text and header text into bytes fit for sending.
 * Decoding has two steps, first the transfer encoding back to bytes, then the character set to a
 * QString; decodeHeader() runs both for each encoded word. Bad input raises no error: what cannot
 * be decoded is kept or read in a fallback character set.
 */
#include "services/MailTextCoding.h"

#include "frame/Windows1252.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace MailTextCoding {

namespace {

// The -1 lets decodeQuotedPrintable() test both digits before it combines them.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Control characters count as not ASCII, so a value with a line break is base64 encoded and cannot
// start a header line of its own.
bool isAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

} // namespace

QString decodeCharset(const QByteArray& bytes, const QByteArray& charset)
{
    const QByteArray name = charset.trimmed().toLower();
    if (name == "iso-8859-1" || name == "latin1" || name == "iso8859-1" || name == "latin-1")
        return QString::fromLatin1(bytes);
    if (name == "windows-1252" || name == "cp1252")
        return Windows1252::decode(bytes);
    // Stateless makes a sequence cut off at the end an error instead of a wait for more bytes. The
    // result must be a QString before hasError() is asked, since decode() does its work only on
    // that conversion.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Windows1252::decode(bytes);
}

QByteArray decodeQuotedPrintable(const QByteArray& bytes, bool headerForm)
{
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        // In an encoded word "_" stands for a space; in a body it is an ordinary character.
        if (headerForm && c == '_') {
            out += ' ';
        } else if (c == '=' && i + 2 < bytes.size() && hexValue(bytes.at(i + 1)) >= 0 &&
                   hexValue(bytes.at(i + 2)) >= 0) {
            // "=E6" becomes 14 * 16 + 6 = 230, one byte; the character set is applied later by the
            // caller.
            out += char(hexValue(bytes.at(i + 1)) * 16 + hexValue(bytes.at(i + 2)));
            i += 2;
        } else if (c == '=' && !headerForm) {
            // A soft line break: the line goes on in the next.
            qsizetype next = i + 1;
            while (next < bytes.size() && (bytes.at(next) == ' ' || bytes.at(next) == '\t'))
                ++next;
            if (next < bytes.size() && bytes.at(next) == '\r')
                ++next;
            if (next < bytes.size() && bytes.at(next) == '\n') {
                // Leaves i on the line feed, which the loop's own step then passes. An "="
                // followed by anything else is kept as it stands.
                i = next;
                continue;
            }
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray decodeTransfer(const QByteArray& bytes, const QByteArray& transferEncoding)
{
    const QByteArray name = transferEncoding.trimmed().toLower();
    if (name == "base64")
        return QByteArray::fromBase64(bytes);
    if (name == "quoted-printable")
        return decodeQuotedPrintable(bytes);
    return bytes;
}

QString decodeHeader(const QByteArray& value)
{
    static const QRegularExpression word(QStringLiteral("=\\?([^?\\s]+)\\?([BbQq])\\?([^?\\s]*)\\?="));
    const QString text = QString::fromLatin1(value);
    QString result;
    qsizetype position = 0;
    bool lastWasEncoded = false;
    QRegularExpressionMatchIterator matches = word.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QString between = text.mid(position, match.capturedStart() - position);
        // Text other than blanks between two words is kept with its blanks. Latin-1 maps each byte
        // to one character and back, so raw 8-bit text reaches decodeCharset() unchanged.
        if (!(lastWasEncoded && between.trimmed().isEmpty()))
            result += decodeCharset(between.toLatin1(), QByteArray());
        QByteArray charset = match.captured(1).toLatin1();
        // A language may follow the character set, as in "utf-8*en"; it is cut off here.
        charset = charset.left(charset.indexOf('*') < 0 ? charset.size() : charset.indexOf('*'));
        const QByteArray encoded = match.captured(3).toLatin1();
        const QByteArray bytes = match.captured(2).compare(QStringLiteral("B"), Qt::CaseInsensitive) == 0
                                     ? QByteArray::fromBase64(encoded)
                                     : decodeQuotedPrintable(encoded, true);
        result += decodeCharset(bytes, charset);
        position = match.capturedEnd();
        lastWasEncoded = true;
    }
    result += decodeCharset(text.mid(position).toLatin1(), QByteArray());
    return result;
}

QByteArray encodeHeader(const QString& value)
{
    if (isAscii(value))
        return value.toLatin1();
    // Whole characters per word, at most 45 bytes of UTF-8 (60 of base64), so a word never splits one.
    QByteArray result;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        // The fold adds a blank that decodeHeader() drops between encoded words, so the text comes
        // back unchanged.
        if (!result.isEmpty())
            result += "\r\n ";
        result += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < value.size();) {
        // A surrogate pair is taken as one character, as half of it has no UTF-8 form.
        const qsizetype length = value.at(i).isHighSurrogate() && i + 1 < value.size() ? 2 : 1;
        const QByteArray character = value.mid(i, length).toUtf8();
        // Tested before appending, so a full chunk gives 10 + 60 + 2 = 72 characters, within the
        // 75 allowed for an encoded word.
        if (chunk.size() + character.size() > 45)
            flush();
        chunk += character;
        i += length;
    }
    flush();
    return result;
}

} // namespace MailTextCoding
