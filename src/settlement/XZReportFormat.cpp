/*
 * Builds the fixed-width texts of the report: amounts are rounded to two decimals, then cut or
 * padded as characters.
 */
#include "settlement/XZReportFormat.h"

#include "documents/PrintJob.h"

namespace XZFormat {

QString text(const QString& value, int width, int precision, bool leftJustified)
{
    // A negative precision cuts nothing, and padding never shortens, so an amount wider than its
    // field keeps all its digits and pushes the line wider.
    const QString cut = precision >= 0 ? value.left(precision) : value;
    return leftJustified ? cut.leftJustified(width, QLatin1Char(' '))
                         : cut.rightJustified(width, QLatin1Char(' '));
}

QString amount(Money value, int width, const QLocale& locale)
{
    return text(plain(value, locale), width, -1);
}

QString count(qint64 value, int width)
{
    return text(QString::number(value), width, -1);
}

QString plain(Money value, const QLocale& locale)
{
    return value.roundedTo(2).toString(locale, 2);
}

QString repeat(char c, int n)
{
    return QString(n, QLatin1Char(c));
}

void emphasised(PrintJob& job, const QString& line)
{
    job.setDoubleStrike(true);
    job.print(line);
    job.setDoubleStrike(false);
}

} // namespace XZFormat
