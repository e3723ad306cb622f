/*
 * Turns the typed gift card texts into an amount, an enabled state for OK and a decision on
 * closing, all without touching a widget.
 */
#include "payment/PaymentInfoEntry.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"

std::optional<Money> PaymentInfoEntry::Belop() const
{
    // Money's own parser also takes a point; the clerk's amount must read in the till's locale.
    const QString text = meBelop.trimmed();
    bool readsInLocale = false;
    // This is the stricter gate: in a Norwegian locale "12,50" passes, while "12.50" gives none.
    locale_.toDouble(text, &readsInLocale);
    if (!readsInLocale)
        return std::nullopt;
    return Money::tryParse(text, locale_);
}

bool PaymentInfoEntry::OkEnabled() const
{
    return Belop().has_value() && !meGavekortNr.trimmed().isEmpty() && !meBelop.trimmed().isEmpty();
}

PaymentInfoEntry::OkOutcome PaymentInfoEntry::Ok(Prompter& prompter) const
{
    // An amount field left empty raises nothing here; one holding only blanks does.
    if (!meBelop.isEmpty() && !Belop())
        throw Exception(QStringLiteral("Ugyldig beløp er inntastet"));
    if (meGavekortNr.isEmpty() &&
        !prompter.confirm(QStringLiteral("Bekreft"),
                          QStringLiteral("Informasjon er ufullstendig. Vil du likevel fullføre?")))
        return OkOutcome::StayOnNumber;
    return OkOutcome::Close;
}
