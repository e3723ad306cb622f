/*
 * Formats numbers in the default locale from a display pattern. readPattern reduces the pattern to
 * a count of decimals and a grouping flag, which formatFloat passes to the locale and formatMoney
 * to the exact amount.
 */
#include "frame/ui/NumberFormat.h"

#include "frame/Functions.h"

#include <algorithm>
#include <QLocale>

namespace NumberFormat {

namespace {

struct DisplayPattern
{
    int decimals = 0;
    bool grouped = false;
};

DisplayPattern readPattern(const QString& pattern)
{
    DisplayPattern read;
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        for (qsizetype i = point + 1; i < pattern.size(); ++i) {
            // Other characters after the point are not counted: "#,##0.00" gives 2 decimals.
            if (pattern.at(i) == QLatin1Char('0') || pattern.at(i) == QLatin1Char('#'))
                ++read.decimals;
        }
    }
    // A comma counts only before the point; without a point the whole pattern is searched.
    read.grouped = pattern.left(point < 0 ? pattern.size() : point).contains(QLatin1Char(','));
    return read;
}

} // namespace

QString formatFloat(const QString& pattern, double value)
{
    const DisplayPattern read = readPattern(pattern);
    QLocale locale;
    if (!read.grouped)
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', read.decimals);
}

QString formatMoney(const QString& pattern, Money amount)
{
    const DisplayPattern read = readPattern(pattern);
    // A pattern with more places than Money::Decimals is cut to that number.
    return amount.toString(QLocale(), std::min(read.decimals, Money::Decimals),
                           read.grouped ? Money::Grouping::Thousands : Money::Grouping::None);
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
