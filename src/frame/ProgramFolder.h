#pragma once

#include <QString>

// The folder beside the program where the till keeps its ini file, data links and working folders.
namespace ProgramFolder {

// With a trailing slash.
QString path();
QString filePath(const QString& relative);

// Tests and the demo run the till in a folder of their own.
void setPath(const QString& folder);

} // namespace ProgramFolder
