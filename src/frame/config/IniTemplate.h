#pragma once

#include <QByteArray>
#include <QString>

// The default ini file the program carries: Windows text in code page 1252 with CR LF line ends.
namespace IniTemplate {

QByteArray bytes();

// Writes the template, its bytes unchanged, as the file when there is none; true when it wrote.
bool writeIfMissing(const QString& fileName);

} // namespace IniTemplate
