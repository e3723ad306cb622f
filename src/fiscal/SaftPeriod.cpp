/*
 * Turns a choice, fixed against one moment, into a time range and the SQL text that selects by it.
 * The constructor sets the bounds once; filter() writes one placeholder for each bound and
 * filterValues() gives the bounds in the same order, so the two must change together. startDate()
 * and endDate() read the same bounds back as calendar dates.
 */
#include "fiscal/SaftPeriod.h"

QStringList SaftPeriod::ChoiceTexts()
{
    return {QStringLiteral("ETTER SISTE OPPGJØR"),
            QStringLiteral("SISTE TIMEN"),
            QStringLiteral("I DAG"),
            QStringLiteral("I GÅR"),
            QStringLiteral("DENNE UKE"),
            QStringLiteral("VELG DATOINTERVALL")};
}

SaftPeriod::SaftPeriod(Choice choice, const QDateTime& now, QDate from, QDate to)
    : choice_(choice)
    , now_(now)
{
    switch (choice) {
    case SinceLastSettlement:
        break;
    case LastHour:
        from_ = now.addSecs(-3600);
        break;
    case Today:
        from_ = now.date().startOfDay();
        until_ = now.date().addDays(1).startOfDay();
        break;
    case Yesterday:
        from_ = now.date().addDays(-1).startOfDay();
        until_ = now.date().startOfDay();
        break;
    case ThisWeek:
        // Seven days back to the same time of day, not back to a Monday.
        from_ = now.addDays(-7);
        break;
    case DateInterval:
        from_ = from.startOfDay();
        // With 3 March as the last day the bound is 4 March 00:00, so sales late on the 3rd still
        // count.
        until_ = to.addDays(1).startOfDay();
        break;
    }
}

QString SaftPeriod::filter(const QString& prefix) const
{
    const QString column = prefix + QStringLiteral("_TIDSPUNKT");
    switch (choice_) {
    case SinceLastSettlement:
        return QStringLiteral(" AND %1_OP_ID IS NULL").arg(prefix);
    case LastHour:
    case ThisWeek:
        return QStringLiteral(" AND %1 > ?").arg(column);
    default:
        return QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(column);
    }
}

QVariantList SaftPeriod::filterValues() const
{
    QVariantList values;
    if (from_.isValid())
        values.append(from_);
    if (until_.isValid())
        values.append(until_);
    return values;
}

QDate SaftPeriod::startDate(const QDateTime& firstRow) const
{
    if (from_.isValid())
        return from_.date();
    return firstRow.isValid() ? firstRow.date() : now_.date();
}

QDate SaftPeriod::endDate() const
{
    // One second before the exclusive bound: 4 March 00:00 gives 3 March.
    return until_.isValid() ? until_.addSecs(-1).date() : now_.date();
}
