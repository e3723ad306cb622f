/*
 * Looks products up in VARE by their own number and in VAREALIAS by alias, with one query per call
 * and nothing cached. Numbers and names come back trimmed.
 */
#include "stock/receipt/GoodsReceiptProducts.h"

#include "frame/db/Connection.h"

// If 700 is one product's own number and also an alias of product 200, the CASE puts 700 first;
// ordering by VA_ID alone could pick 200. Between several alias matches the lowest VA_ID wins.
std::optional<GoodsReceiptProducts::Product> GoodsReceiptProducts::Find(const QString& number)
{
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT VA_ID, VA_NAVN, VA_PRIS FROM VARE WHERE VA_ID = ? OR VA_ID IN "
                       "(SELECT VR_VA_ID FROM VAREALIAS WHERE VR_ID = ?) "
                       "ORDER BY CASE WHEN VA_ID = ? THEN 0 ELSE 1 END, VA_ID LIMIT 1"),
        {number, number, number});
    if (rows.isEmpty())
        return std::nullopt;
    return Product{rows.value(0, QStringLiteral("VA_ID")).toString().trimmed(),
                   rows.value(0, QStringLiteral("VA_NAVN")).toString().trimmed(),
                   Money::fromSqlValue(rows.value(0, QStringLiteral("VA_PRIS")))};
}

bool GoodsReceiptProducts::Exists(const QString& Va_Id)
{
    return !connection_.query(QStringLiteral("SELECT VA_ID FROM VARE WHERE VA_ID = ?"), {Va_Id.trimmed()})
                .isEmpty();
}

// In an alias row Va_Id holds the alias number, not the product's. The join leaves out aliases
// without a product, and UNION ALL keeps a number that is both.
QList<GoodsReceiptProducts::Product> GoodsReceiptProducts::ForHandheld()
{
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT VA_ID AS NR, VA_NAVN AS NAVN, VA_PRIS AS PRIS FROM VARE UNION ALL "
                       "SELECT r.VR_ID, v.VA_NAVN, v.VA_PRIS FROM VAREALIAS r JOIN VARE v ON v.VA_ID = "
                       "r.VR_VA_ID ORDER BY 1"));
    QList<Product> products;
    for (int row = 0; row < rows.size(); ++row)
        products.append({rows.value(row, QStringLiteral("NR")).toString().trimmed(),
                         rows.value(row, QStringLiteral("NAVN")).toString().trimmed(),
                         Money::fromSqlValue(rows.value(row, QStringLiteral("PRIS")))});
    return products;
}
