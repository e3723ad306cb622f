/*
 * Moves receipt lines to a new VAT rate by rescaling the price from the old rate to the new one.
 * apply works on the current line or walks the whole data set, and applyToCurrent reads, converts
 * and posts one line. Values may be exact types or plain SQL values; they are calculated as Money
 * and Percent and written back in the kind they had.
 */
#include "frame/ui/VatRateChange.h"

#include "frame/Money.h"
#include "frame/ui/LineDataSet.h"

namespace VatRateChange {

namespace {
const QString PriceField = QStringLiteral("Ol_Salgspris");

bool holdsMoney(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<Money>();
}

bool holdsPercent(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<Percent>();
}

Money priceOf(const QVariant& value)
{
    return holdsMoney(value) ? value.value<Money>() : Money::fromSqlValue(value);
}

// The field keeps the type it had: an exact amount stays exact, a float stays a float.
QVariant like(const QVariant& old, Money price)
{
    return holdsMoney(old) ? QVariant::fromValue(price) : QVariant(price.toDouble());
}

QVariant like(const QVariant& old, Percent rate)
{
    return holdsPercent(old) ? QVariant::fromValue(rate) : QVariant(rate.toDouble());
}

void applyToCurrent(LineDataSet& lines, const QString& vatField, Percent newRate)
{
    const QVariant oldPrice = lines.value(PriceField);
    const QVariant oldRate = lines.value(vatField);
    // The common scale cancels out in the ratio: 125.00 going from 25 % to 15 % becomes 125.00 ×
    // 115 / 125 = 115.00.
    const qint64 hundred = 100 * Percent::MicrosPerPercent;
    // net = price / (1 + old / 100); price = net × (1 + new / 100), in one exact step.
    const Money price = priceOf(oldPrice).multipliedByRatio(hundred + newRate.micros(),
                                                            hundred + rateValue(oldRate).micros());
    lines.ensureEditing();
    lines.setValue(PriceField, like(oldPrice, price));
    lines.setValue(vatField, like(oldRate, newRate));
    lines.post();
}
} // namespace

Percent rateValue(const QVariant& value)
{
    return holdsPercent(value) ? value.value<Percent>() : Percent::fromSqlValue(value);
}

void apply(LineDataSet& lines, const QString& vatField, Percent newRate, bool allLines)
{
    if (!allLines) {
        applyToCurrent(lines, vatField, newRate);
        return;
    }
    // applyToCurrent sees only the current line, so the loop moves the data set's position; each
    // line is divided by its own old rate.
    const int current = lines.currentIndex();
    for (int index = 0; index < lines.count(); ++index) {
        lines.setCurrentIndex(index);
        applyToCurrent(lines, vatField, newRate);
    }
    lines.setCurrentIndex(current);
}

} // namespace VatRateChange
