#pragma once

#include "frame/log/LogValue.h"

#include <QString>
#include <QStringView>

// The log's own JSON writer: no whitespace, members in their order, and pure ASCII. Control characters
// and everything above 126 become escapes, one per UTF-16 code unit; the slash stays as it is.
namespace CompactJson {

void appendString(QString& out, QStringView text);
void appendValue(QString& out, const TJsonValue& value);

QString quoted(QStringView text);

} // namespace CompactJson
