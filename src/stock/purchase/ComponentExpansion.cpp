/*
 * Looks up a product's components in DELVARE and hands them one at a time to the addLine_
 * callback, depth first, with quantities multiplied down the chain. Expand starts the path with
 * the product itself; the private expand recurses and relies on that path to end cycles.
 */
#include "stock/purchase/ComponentExpansion.h"

#include "frame/db/Connection.h"

namespace {

// quantity × units, to the thousandth.
Quantity times(Quantity quantity, Quantity units)
{
    // Multiplying before dividing keeps the thousandths: 1.5 × 2 is 1500 × 2000 / 1000 = 3000,
    // which is 3 units.
    return Quantity::fromThousandths(quantity.thousandths() * units.thousandths() /
                                     Quantity::ThousandthsPerUnit);
}

} // namespace

QList<TDelvareItem> ComponentExpansion::ComponentsOf(const QString& Va_Id, Quantity quantity)
{
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT d.DV_DELVARE_VA_ID, d.DV_ANTALL, v.VA_NAVN FROM DELVARE d JOIN VARE v ON "
                       "v.VA_ID = d.DV_DELVARE_VA_ID WHERE d.DV_HOVED_VA_ID = ? ORDER BY d.DV_DELVARE_VA_ID"),
        {Va_Id});
    QList<TDelvareItem> items;
    for (int row = 0; row < rows.size(); ++row) {
        const TNullable<Quantity> units =
            Quantity::nullableFromSqlValue(rows.value(row, QStringLiteral("DV_ANTALL")));
        items.append({rows.value(row, QStringLiteral("DV_DELVARE_VA_ID")).toString().trimmed(),
                      rows.value(row, QStringLiteral("VA_NAVN")).toString().trimmed(),
                      units.HasValue() ? times(quantity, units.Value()) : Quantity(), Percent(), Money()});
    }
    return items;
}

void ComponentExpansion::Expand(const QString& Va_Id, Quantity quantity)
{
    QStringList path{Va_Id.trimmed()};
    expand(Va_Id.trimmed(), quantity, path);
}

void ComponentExpansion::expand(const QString& Va_Id, Quantity quantity, QStringList& path)
{
    for (const TDelvareItem& item : ComponentsOf(Va_Id, quantity)) {
        if (path.contains(item.VareID, Qt::CaseInsensitive)) {
            warn_(QStringLiteral("Delvaren %1 inngår i seg selv og er ikke lagt til").arg(item.VareID));
            continue;
        }
        if (!addLine_(item))
            continue;
        // The path holds just the current branch, so a component may recur in a sibling branch.
        // Quantities are already multiplied: 2 of a product with 3 B, each with 4 C, gives 6 B and
        // 24 C.
        path.append(item.VareID);
        expand(item.VareID, item.Antall, path);
        path.removeLast();
    }
}
