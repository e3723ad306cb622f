#pragma once

#include "frame/Money.h"

#include <QLocale>
#include <QString>

class PrintJob;

// The fixed-width fields of the X and Z report, as the printf formats of its layout would give them: a
// precision truncates a text, a width pads it (on the left unless left-justified). Amounts use the till's
// decimal separator.
namespace XZFormat {

// "%w.ps" and "%-w.ps".
QString text(const QString& value, int width, int precision, bool leftJustified = false);
inline QString left(const QString& value, int width)
{
    return text(value, width, width, true);
}
inline QString right(const QString& value, int width)
{
    return text(value, width, width);
}
// "%w.2f".
QString amount(Money value, int width, const QLocale& locale);
// "%w.0d" and "%w.0f" of a count: at least one digit.
QString count(qint64 value, int width);
// The "0.00" number format.
QString plain(Money value, const QLocale& locale);

QString repeat(char c, int n);
// One line in emphasised print.
void emphasised(PrintJob& job, const QString& line);

} // namespace XZFormat
