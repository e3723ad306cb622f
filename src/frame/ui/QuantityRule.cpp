/*
 * Settles which quantity is taken, testing zero, the upper limit and large amounts in that order.
 */
#include "frame/ui/QuantityRule.h"

#include "frame/ui/NumberFormat.h"

std::optional<double> QuantityRule::decide(double wanted) const
{
    if (wanted <= 0 && !ZeroQtyAllowed) {
        prompter_.showMessage(QStringLiteral("Antall kan ikke settes mindre enn 1"));
        // Returned at once, so neither the upper limit nor the question applies to this 1.
        return 1.0;
    }
    if (MaxQtyAllowed > 0 && wanted > MaxQtyAllowed) {
        prompter_.showMessage(
            QStringLiteral("Antall kan ikke settes større enn %1").arg(NumberFormat::fixed2(MaxQtyAllowed)));
        return std::nullopt;
    }
    // 99.99 is taken without a question, 100 is not.
    if (wanted >= 100 &&
        !prompter_.confirm(QStringLiteral("Antall"),
                           QStringLiteral("Du prøver å sette antall til %1. Er dette korrekt ?")
                               .arg(NumberFormat::fixed2(wanted)),
                           mrNone, TMsgDlgType::mtConfirmation))
        return std::nullopt;
    return wanted;
}
