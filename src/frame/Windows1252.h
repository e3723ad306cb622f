#pragma once

#include <QByteArray>
#include <QString>

// The Windows ANSI code page of Western European tills. Every byte decodes to its own character, so text
// read in it and written back unchanged keeps its bytes.
namespace Windows1252 {

QString decode(QByteArrayView bytes);

// Characters outside the code page make ok false and come out as "?".
QByteArray encode(QStringView text, bool* ok = nullptr);

bool canEncode(QStringView text);

} // namespace Windows1252
