/*
 * Merges zone lists by splitting, trimming and dropping repeats, and measures a finished list
 * against the column width.
 */
#include "stock/count/StockCountZones.h"

#include "frame/Exception.h"

#include <QStringList>

QString StockCountZones::Union(const QString& zones, const QString& added)
{
    QStringList result;
    for (const QString& zone : zones.split(QLatin1Char(','), Qt::SkipEmptyParts) +
                                   added.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = zone.trimmed();
        if (!trimmed.isEmpty() && !result.contains(trimmed))
            result.append(trimmed);
    }
    // Text order puts "10" before "2", so Union("2", "10,2") gives "10,2".
    result.sort();
    return result.join(QLatin1Char(','));
}

void StockCountZones::CheckLength(const QString& zones)
{
    if (zones.size() > MaxLength)
        throw Exception(QStringLiteral("Sonelisten kan ikke bli lengre enn 150 tegn"));
}
