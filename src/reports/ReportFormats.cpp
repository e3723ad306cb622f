/*
 * Turns figures and times into report text, with amounts and decimals passing through Money and
 * one shared pattern so that their columns look alike; an invalid time gives an empty string.
 */
#include "reports/ReportFormats.h"

#include "frame/ui/NumberFormat.h"

#include <QLocale>

namespace ReportFormats {

QString amount(Money value)
{
    return NumberFormat::formatMoney(QStringLiteral("0.00"), value);
}

QString amount(const QVariant& value)
{
    return amount(Money::fromSqlValue(value));
}

QString decimal2(const QVariant& value)
{
    return amount(Money::fromSqlValue(value));
}

QString count(qint64 value)
{
    return QString::number(value);
}

QString dateTime(const QDateTime& value)
{
    return value.isValid() ? QLocale().toString(value, QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString();
}

} // namespace ReportFormats
