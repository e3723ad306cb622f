/*
 * Converts a price between its forms with and without VAT by integer ratios of 100 % to 100 % plus
 * the rate.
 */
#include "sales/dialogs/NewPriceEntry.h"

#include "frame/ui/MainWindowLink.h"
#include "frame/ui/NumberFormat.h"

namespace {
constexpr qint64 Hundred = 100 * Percent::MicrosPerPercent;
}

qint64 NewPriceEntry::withVatMicros() const
{
    return Hundred + VatRate->micros();
}

Money NewPriceEntry::shownPrice() const
{
    if (!exclVat())
        return OldPrice;
    // At a rate of 25 % the ratio is 100 to 125, so 125 is shown as 100; NewPrice turns a typed
    // 100 back into 125.
    return OldPrice.multipliedByRatio(Hundred, withVatMicros());
}

std::optional<Money> NewPriceEntry::NewPrice(const QString& text) const
{
    const std::optional<Money> typed = Money::tryParse(text, locale_);
    if (!typed || !exclVat())
        return typed;
    return typed->multipliedByRatio(withVatMicros(), Hundred);
}

QString NewPriceEntry::format(Money price) const
{
    return NumberFormat::formatMoney(MainWindowLink::floatFormat(), price);
}
