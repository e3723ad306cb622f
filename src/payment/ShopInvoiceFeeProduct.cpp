/*
 * Looks up the invoice fee's product, VAT rate and amount with a fresh query on each call, so
 * changed settings take effect at once. FeeProduct turns database exceptions into an empty result,
 * while VatRate and Fee let them through.
 */
#include "payment/ShopInvoiceFeeProduct.h"

#include "frame/db/Connection.h"

std::optional<QString> ShopInvoiceFeeProduct::FeeProduct()
{
    try {
        const QString product = shop_.query(QStringLiteral("SELECT IN_FAKTURAGEBYR_VA_ID FROM INNSTILLINGER"))
                                    .first(QStringLiteral("IN_FAKTURAGEBYR_VA_ID"))
                                    .toString()
                                    .trimmed();
        // An id in the settings is not enough: the product must also exist in VARE.
        if (product.isEmpty() ||
            shop_.query(QStringLiteral("SELECT VA_ID FROM VARE WHERE VA_ID = ?"), {product}).isEmpty())
            return std::nullopt;
        return product;
    } catch (const Exception&) {
        return std::nullopt;
    }
}

std::optional<Percent> ShopInvoiceFeeProduct::VatRate(const QString& Va_Id)
{
    // The rate of the VAT code wins over the product's own. The left join keeps products without a
    // matching code, so their own rate can step in.
    const db::Rows rows =
        shop_.query(QStringLiteral("SELECT COALESCE(m.MVA_SATS, v.VA_MVASATS) AS SATS FROM VARE v "
                                   "LEFT JOIN MVAKODE m ON m.MVA_ID = v.VA_MVA_ID WHERE v.VA_ID = ?"),
                    {Va_Id});
    if (rows.isEmpty() || rows.isNull(0, QStringLiteral("SATS")))
        return std::nullopt;
    return Percent::fromSqlValue(rows.value(0, QStringLiteral("SATS")));
}

Money ShopInvoiceFeeProduct::Fee()
{
    return Money::fromSqlValue(shop_.query(QStringLiteral("SELECT IN_FAKTURAGEBYR FROM INNSTILLINGER"))
                                   .first(QStringLiteral("IN_FAKTURAGEBYR")));
}
