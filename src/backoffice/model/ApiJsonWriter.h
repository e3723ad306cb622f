#pragma once

#include "backoffice/model/ApiJson.h"

#include <QByteArray>
#include <QStringView>

// The exact wire form of the back-office bodies: no whitespace, members in their order, and plain ASCII.
// Strings escape the quotation mark and the backslash, write 8, 9, 10, 12 and 13 as \b \t \n \f \r and
// every other code unit below 32 or above 126 as \u with four lower-case hexadecimal digits; the solidus
// stays as it is.
namespace ApiJsonWriter {

QByteArray write(const ApiJsonValue& value);
QByteArray write(const ApiJsonObject& object);

void appendString(QByteArray& out, QStringView text);

// The shortest general form with up to 15 significant digits and a point: 12.5, 0.3, 1E20, 1.5E-7.
// Raises for NaN and infinity, which JSON cannot carry.
QString formatDouble(double value);

} // namespace ApiJsonWriter
