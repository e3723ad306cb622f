/*
 * Counts the days of a chosen period and words the reason for refusing it.
 */
#include "frame/ui/PeriodRules.h"

QString PeriodRules::daysText(const QDate& from, const QDate& to)
{
    // 1 to 3 March are 2 days apart, giving 3.
    return QStringLiteral("%1 dager er valgt").arg(from.daysTo(to) + 1);
}

QString PeriodRules::refusal(const QDate& from, const QDate& to) const
{
    if (from > to)
        return QStringLiteral("Fra dato må være mindre eller lik til dato");
    if (to > clock_.now().date())
        return QStringLiteral("Til dato må være mindre enn dagens dato");
    return QString();
}
