/*
 * Finds the product for a keyed number, from the view vPris if the database has it and otherwise
 * from the product table, and returns the first row found.
 */
#include "sales/quotes/QuoteProductLookup.h"

#include "frame/db/Connection.h"

namespace QuoteProductLookup {

std::optional<Product> find(db::Connection& connection, const QString& number)
{
    // Asked on each call, so nothing is remembered between lookups.
    const bool priceView =
        !connection.query(connection.dialect().viewExistsQuery(), {QStringLiteral("vPris")}).isEmpty();
    // Without the view the number may match the product or an alias, and so it is bound twice. The
    // outer join keeps products without a VAT code.
    const db::Rows rows =
        priceView
            ? connection.query(QStringLiteral("SELECT * FROM vPris WHERE va_id = ? AND ku_id = 1"), {number})
            : connection.query(QStringLiteral("SELECT vare.*, mva_sats FROM vare "
                                              "LEFT OUTER JOIN mvakode ON (mva_id = va_mva_id) "
                                              "WHERE va_id = ? OR va_id IN "
                                              "(SELECT vr_va_id FROM VareAlias WHERE vr_id = ?)"),
                               {number, number});
    if (rows.isEmpty())
        return std::nullopt;
    // The VAT code's rate where the row has one, else the product's own.
    const bool codeRate =
        rows.columnIndex(QStringLiteral("mva_sats")) >= 0 && !rows.isNull(0, QStringLiteral("mva_sats"));
    // The id comes from the row, not from the input, so an alias gives back the product's own
    // number.
    return Product{rows.value(0, QStringLiteral("va_id")).toString().trimmed(),
                   rows.value(0, QStringLiteral("va_navn")).toString().trimmed(),
                   Money::fromSqlValue(rows.value(0, QStringLiteral("va_pris"))),
                   Percent::fromSqlValue(
                       rows.value(0, codeRate ? QStringLiteral("mva_sats") : QStringLiteral("va_mvasats")))};
}

} // namespace QuoteProductLookup
