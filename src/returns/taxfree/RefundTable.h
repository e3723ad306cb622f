#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The operator's refund table: per VAT rate and amount band, the share of the price the tourist gets back.
class RefundTable
{
public:
    // The table "TaxFree"/"RefundTableFileName" in the folder; raises "Kan ikke bruke Taxfree fordi filen %s
    // mangler" or "... ikke stemmer med XML schema." with the full path.
    static RefundTable LoadRefundTableFileEx(const QString& fileName);

    // The percentage of the first band in file order that holds the amount (both ends included) for the
    // rate and counts at the moment; 0 when none. A number or date that cannot be read raises.
    Percent RefundPercentage(Money Amount, Percent VatRate, const QDateTime& now) const;

    // "12,5" and "12.5" alike.
    static Money ParseRefundNumber(const QString& text);
    // "yyyy-mm-dd" read by position.
    static QDate ParseRefundDate(const QString& text);

private:
    struct Band
    {
        QString Start, End, RefundType, RefundValue;
    };
    struct Entry
    {
        QString Rate, ValidFrom;
        QList<Band> bands;
    };
    QList<Entry> entries_;
};
