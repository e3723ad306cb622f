#pragma once

#include <QByteArray>
#include <QString>

// Byte arrays of the messages: standard Base64 with "=" padding and CR LF after every 76 characters,
// also after the last line when it is complete.
namespace ApiBase64 {

QString encode(const QByteArray& bytes);
// Skips everything outside the alphabet (line breaks, padding) and decodes the rest.
QByteArray decode(QStringView text);

} // namespace ApiBase64
