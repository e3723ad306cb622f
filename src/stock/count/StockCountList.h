#pragma once

#include "stock/count/StockCountLines.h"
#include "stock/count/StockCountSlip.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

// The printed overview of the count lines ("V A R E T E L L I N G S O V E R S I K T"), zone by zone when
// the count uses zones. A line belongs to a zone when the zone is one of the numbers of its list.
class StockCountList
{
public:
    struct Heading
    {
        StockCountShop shop;
        QDateTime time;
        QString An_Navn;
    };

    // Every zone named in the lines, once each, sorted as text.
    static QStringList ZonesOf(const QList<StockCountLines::Line>& lines);
    // The lines of the list for the zones, in product-number order; no zones: the lines without zones, or
    // every line when the count uses no zones.
    static QStringList Lines(const Heading& heading, QList<StockCountLines::Line> lines, bool zonesInUse,
                             QStringList zones, const QLocale& locale = QLocale());
};
