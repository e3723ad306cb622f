#include "frame/ui/NumberFormat.h"

#include "frame/Functions.h"

#include <QLocale>

namespace NumberFormat {

QString formatFloat(const QString& pattern, double value)
{
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (point >= 0) {
        for (qsizetype i = point + 1; i < pattern.size(); ++i) {
            if (pattern.at(i) == QLatin1Char('0') || pattern.at(i) == QLatin1Char('#'))
                ++decimals;
        }
    }
    QLocale locale;
    if (!pattern.left(point < 0 ? pattern.size() : point).contains(QLatin1Char(',')))
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

QString fixed2(double value)
{
    return formatFloat(QStringLiteral("0.00"), value);
}

QString decimalSeparator()
{
    return Functions::LocaleDecimalSeparator();
}

} // namespace NumberFormat
