/*
 * Turns what the clerk typed, or the scale's answer when the field is blank, into a weight above
 * zero, and raises a message for the clerk otherwise. TillScale passes the calls on to the device.
 */
#include "sales/dialogs/WeightEntry.h"

#include "devices/Weight.h"
#include "frame/Exception.h"

#include <QScopeGuard>

double TillScale::PerformWeight()
{
    return weight_.PerformWeight();
}

void TillScale::Cancel()
{
    weight_.Cancel();
}

Quantity WeightEntry::accept(const QString& text, WeighingScale* scale,
                             const std::function<void(bool)>& waiting) const
{
    Quantity weight;
    if (text.trimmed().isEmpty()) {
        if (!scale)
            throw Exception(QStringLiteral("Du må taste vekt manuelt, fordi ingen vekt er koblet til."));
        waiting(true);
        // The guard reports the end of the wait however the block is left, including when
        // PerformWeight throws or gives -1.
        const auto done = qScopeGuard([&] { waiting(false); });
        const double answer = scale->PerformWeight();
        if (answer == -1)
            throw Exception(QStringLiteral("Fikk ikke svar fra vekten."));
        weight = Quantity::fromDoubleRounded(answer);
    } else {
        const std::optional<Quantity> typed = Quantity::tryParse(text, locale_);
        if (!typed)
            throw Exception(QStringLiteral("Du må taste en gyldig vekt"));
        weight = *typed;
    }
    // Tested after rounding and for both sources, so a scale reading that rounds to 0 is refused
    // just like a typed 0.
    if (!weight.isPositive())
        throw Exception(QStringLiteral("Du må taste en vekt som er større enn 0."));
    return weight;
}

QString WeightEntry::quantityNotice(Quantity qty) const
{
    if (qty == Quantity::fromUnits(1))
        return {};
    return QStringLiteral("Antall er satt til %1, og vil bli multiplisert med vekten")
        .arg(qty.toString(locale_));
}
