#include "reports/PriceFormat.h"

#include "frame/Exception.h"
#include "frame/Money.h"

namespace PriceFormat {

namespace {

QString groupedThousands(qint64 units)
{
    QString digits = units == 0 ? QString() : QString::number(units);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return digits;
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    case QMetaType::QString:
        // A numeric column arrives from PostgreSQL as its decimal text.
        return Money::tryParse(value.toString(), QLocale::c()).has_value();
    default:
        return false;
    }
}

} // namespace

QString evaluate(const QVariantList& arguments)
{
    if (arguments.size() != 1)
        throw Exception(QStringLiteral("Only allows 1 Argument for %1").arg(Name));
    if (!isNumber(arguments.first()))
        throw Exception(QStringLiteral("Agrument needs to be a decimal"));
    const Money rounded = Money::fromSqlValue(arguments.first()).roundedTo(2);
    const qint64 cents = rounded.abs().toScaledInteger(2);
    const QString sign = rounded.isNegative() ? QStringLiteral("-") : QString();
    if (cents % 100 == 0)
        return sign + groupedThousands(cents / 100) + QStringLiteral(",-");
    return sign + groupedThousands(cents / 100) + QLatin1Char(',') +
           QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

} // namespace PriceFormat
