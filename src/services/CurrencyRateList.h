#pragma once

#include "frame/Money.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A bank's published exchange-rate list as the till reads it: when the bank updated it, and the banknote
// buying rate of each currency. The rate text takes a comma or a point as decimal separator, whatever the
// till's regional settings.
struct TCurrencyRateList
{
    struct Rate
    {
        QString Code;
        Money Value;
    };

    QString UpdatedInfo;
    QList<Rate> Rates;

    // Fills into as far as the document goes; raises a Norwegian text on a document that is not XML, an
    // element that is missing or a rate that is not a number, with what was read so far left in into.
    static void Parse(const QByteArray& xml, TCurrencyRateList& into);
};
