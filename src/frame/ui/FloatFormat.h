#pragma once

#include <QString>

// The digit places after the point of a display pattern such as "0.00".
inline int FloatFormatDecimals(const QString& floatFormat)
{
    const qsizetype point = floatFormat.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(floatFormat.size() - point - 1);
}
