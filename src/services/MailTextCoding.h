#pragma once

#include <QByteArray>
#include <QString>

// The encodings a mail's text travels in: character sets, transfer encodings and the encoded words of
// header fields.
namespace MailTextCoding {

// UTF-8, ISO-8859-1 and Windows-1252 (US-ASCII as UTF-8); an unknown set is read as UTF-8 when the bytes
// are valid UTF-8, else as Windows-1252, so no byte is lost.
QString decodeCharset(const QByteArray& bytes, const QByteArray& charset);
// base64 and quoted-printable; 7bit, 8bit, binary and none as they stand.
QByteArray decodeTransfer(const QByteArray& bytes, const QByteArray& transferEncoding);
QByteArray decodeQuotedPrintable(const QByteArray& bytes, bool headerForm = false);
// A header value with its "=?charset?B|Q?...?=" words decoded; blanks between two encoded words go.
QString decodeHeader(const QByteArray& value);
// A header value as UTF-8 base64 encoded words, each line short enough to fold; plain ASCII stays as is.
QByteArray encodeHeader(const QString& value);

} // namespace MailTextCoding
