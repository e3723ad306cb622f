/*
 * Turns typed or scanned text into a product number and looks that number up in the shop database;
 * the caller runs the two steps in turn, as find does not strip the label prefix itself.
 */
#include "reports/LabelProductLookup.h"

#include "frame/db/Connection.h"

namespace LabelProductLookup {

QString numberOf(const QString& typed)
{
    const QString number = typed.trimmed();
    // "A10123456789" gives "123456789"; characters after the nine are dropped.
    if (number.startsWith(QStringLiteral("A10"), Qt::CaseInsensitive))
        return number.mid(3, 9);
    return number;
}

std::optional<Product> find(db::Connection& connection, const QString& number)
{
    const bool priceView =
        !connection.query(connection.dialect().viewExistsQuery(), {QStringLiteral("vPris")}).isEmpty();
    const db::Rows rows =
        priceView
            ? connection.query(
                  QStringLiteral("SELECT va_id, va_navn FROM vPris WHERE va_id = ? AND ku_id = 1"), {number})
            : connection.query(QStringLiteral("SELECT va_id, va_navn FROM vare WHERE va_id = ? OR va_id IN "
                                              "(SELECT vr_va_id FROM VareAlias WHERE vr_id = ?)"),
                               {number, number});
    if (rows.isEmpty())
        return std::nullopt;
    // The number returned is the product's own, even when an alias was searched for.
    return Product{rows.value(0, QStringLiteral("va_id")).toString().trimmed(),
                   rows.value(0, QStringLiteral("va_navn")).toString().trimmed()};
}

} // namespace LabelProductLookup
