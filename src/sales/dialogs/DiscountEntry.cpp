/*
 * Does the arithmetic and limit checks of the discount dialog on the typed text, without touching
 * a widget. The public fields must be set first, as they supply the mode, the base amount and the
 * clerk's maximum. Entries are parsed by read() and weighed against before(), so the check, the
 * amount after discount and the resulting percentage rest on the same rounded figure.
 */
#include "sales/dialogs/DiscountEntry.h"

#include "frame/config/IniAccess.h"
#include "frame/ui/MainWindowLink.h"
#include "frame/ui/NumberFormat.h"
#include "sales/DiscountRules.h"

namespace {
// The micros pass over unchanged, so 12.5 percent becomes the number 12.5 and can use the money
// formatter.
Money asNumber(Percent percent)
{
    return Money::fromMicros(percent.micros());
}

Percent asPercent(Money number)
{
    return Percent::fromMicros(number.micros());
}
} // namespace

DiscountDialogSettings DiscountDialogSettings::read(const IniAccess& ini)
{
    const QString general = QStringLiteral("General");
    DiscountDialogSettings settings;
    settings.RequireReasonOnPercentDiscount =
        ini.ReadBool(general, QStringLiteral("RequireReasonOnPercentDiscount"), false);
    settings.RequireReasonOnAmountDiscount =
        ini.ReadBool(general, QStringLiteral("RequireReasonOnAmountDiscount"), false);
    settings.AllowDiscountOnAllItems =
        ini.ReadBool(general, QStringLiteral("AllowDiscountOnAllItems"), false);
    return settings;
}

DiscountEntry::DiscountEntry(QLocale locale)
    : locale_(std::move(locale))
{}

Money DiscountEntry::before() const
{
    // The clerk weighs the entry against the amount on the screen, not against its hidden decimals.
    const Money amount = fShowExclVat ? fAmountBeforeDiscountExclVat : fAmountBeforeDiscount;
    // Rounds by writing the amount out and reading it back: in a two-decimal format 99.996 counts
    // as 100.00. If the text cannot be read back, the unrounded amount is used.
    return read(format(amount)).value_or(amount);
}

std::optional<Money> DiscountEntry::read(const QString& entry) const
{
    QString text = entry.trimmed();
    // With a decimal comma "12," reads as 12. A trailing dot is dropped whatever the locale, and
    // only one separator is removed.
    if (text.endsWith(locale_.decimalPoint()) || text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return Money::tryParse(text, locale_);
}

QString DiscountEntry::format(Money value) const
{
    return NumberFormat::formatMoney(MainWindowLink::floatFormat(), value);
}

// The first broken rule decides the answer: a readable number, then the range of the mode, then
// the clerk's own maximum. Only the range refusals ask for the entry to be reset.
std::optional<DiscountRefusal> DiscountEntry::validate(const QString& entry) const
{
    const QString text = entry.trimmed();
    if (text.isEmpty() || text == QLatin1String("-"))
        return std::nullopt;
    const std::optional<Money> value = read(text);
    if (!value)
        return DiscountRefusal{QStringLiteral("Ugyldig verdi oppgitt"), false};

    const Money amount = before();
    Money maximum = Money::fromUnits(100);
    Money minimum;
    // An amount must lie between zero and the amount before discount, whichever side that is on:
    // 200 allows 0 to 200, and -200 allows -200 to 0.
    if (FAmountDiscountMode) {
        maximum = amount.isPositive() ? amount : Money();
        minimum = amount.isPositive() ? Money() : amount;
    }
    if (*value > maximum)
        return DiscountRefusal{
            FAmountDiscountMode ? QStringLiteral("Du kan gi opptil kr. %1 i rabatt").arg(format(maximum))
                                : QStringLiteral("Du kan gi opptil %1 prosent i rabatt").arg(format(maximum)),
            true};
    if (*value < minimum)
        return DiscountRefusal{
            FAmountDiscountMode
                ? QStringLiteral("Minste gyldige rabatt er kr. %1 i rabatt").arg(format(minimum))
                : QStringLiteral("Du kan ikke gi lavere enn %1% i rabatt").arg(format(minimum)),
            true};

    // An amount is weighed by its share: with a maximum of 10 percent, 25 off 200 is 12.5 percent
    // and is refused, naming 20 as the limit.
    if (!FAmountDiscountMode) {
        if (asPercent(*value) > Current_An_Maks_Rabatt)
            return DiscountRefusal{QStringLiteral("Du kan gi opptil %1 prosent i rabatt")
                                       .arg(format(asNumber(Current_An_Maks_Rabatt))),
                                   false};
    } else if (!amount.isZero() && Current_An_Maks_Rabatt < ratioPercent(*value, amount)) {
        // Without an amount before discount there is no share of it to weigh against the clerk's maximum.
        return DiscountRefusal{
            QStringLiteral("Du kan gi opptil kr. %1 i rabatt").arg(format(Current_An_Maks_Rabatt.of(amount))),
            false};
    }
    return std::nullopt;
}

// With 200 before discount, an entry of 25 leaves 175 in amount mode and 150 in percent mode. No
// limit is checked here.
std::optional<Money> DiscountEntry::after(const QString& entry) const
{
    const std::optional<Money> value = read(entry);
    if (!value)
        return std::nullopt;
    const Money amount = before();
    if (FAmountDiscountMode)
        return amount - *value;
    return amount - asPercent(*value).of(amount);
}

Percent DiscountEntry::SelectedDiscount(const QString& entry) const
{
    const Money value = read(entry).value_or(Money());
    if (!AmountButtonDown)
        return asPercent(value);
    if (before().isZero())
        return Percent();
    return Percent::fromAmounts(value, before());
}

// Unlike after(), this gives the same result for an unreadable entry as for a typed 0.
Money DiscountEntry::SelectedAmount(const QString& entry) const
{
    return read(entry).value_or(Money());
}

bool DiscountEntry::reasonRequired(const DiscountDialogSettings& settings) const
{
    return FAmountDiscountMode ? settings.RequireReasonOnAmountDiscount
                               : settings.RequireReasonOnPercentDiscount;
}

TGrunnType DiscountEntry::reasonKind() const
{
    return FAmountDiscountMode ? TGrunnType::gtAmountDiscount : TGrunnType::gtPercentDiscount;
}
