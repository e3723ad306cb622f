#pragma once

#include <QString>
#include <QStringList>

// One line of the link between the till and a terminal control: tab-separated fields, with tabs,
// line breaks and backslashes in a field escaped, so receipt texts travel whole.
namespace TerminalLine {

QByteArray encode(const QStringList& fields);
QStringList decode(const QByteArray& line);

} // namespace TerminalLine
