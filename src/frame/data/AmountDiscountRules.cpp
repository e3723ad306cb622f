/*
 * Keeps an in-memory copy of the active discount rules, so a lookup by amount needs no database
 * query; changes in the table show only after the next Load.
 */
#include "frame/data/AmountDiscountRules.h"

#include "frame/db/Connection.h"

void AmountDiscountRules::Load(db::Connection& connection)
{
    const db::Rows rows = connection.query(QStringLiteral(
        "SELECT RR_FRABELOP, RR_TILBELOP, RR_RABATT FROM RABATTREGEL WHERE RR_AKTIV = 1 ORDER BY RR_ID"));
    QVector<Rule> loaded;
    loaded.reserve(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        loaded.append({Money::fromSqlValue(rows.value(row, QStringLiteral("RR_FRABELOP"))),
                       Money::fromSqlValue(rows.value(row, QStringLiteral("RR_TILBELOP"))),
                       Percent::fromSqlValue(rows.value(row, QStringLiteral("RR_RABATT")))});
    }
    // Replaced only once all rows are converted, so a query that raises leaves the previous rules
    // in place.
    rules_ = std::move(loaded);
}

std::optional<Percent> AmountDiscountRules::GetRabattRegelRabatt(Money amount) const
{
    // Where ranges share a bound, the lower id wins: with 100-200 and 200-300, an amount of 200
    // gets the first rule's discount.
    for (const Rule& rule : rules_) {
        if (rule.fromAmount <= amount && amount <= rule.toAmount)
            return rule.discount;
    }
    return std::nullopt;
}
