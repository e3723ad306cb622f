/*
 * Looks up a product's aliases for the receipt: the configured kind and the EAN13 one.
 */
#include "returns/ReceiptLineAliases.h"

#include "frame/db/Connection.h"

ReceiptLineAliases::ReceiptLineAliases(db::Connection& shop, QString aliasNameOnReceipt)
    : shop_(shop)
    , caption_(std::move(aliasNameOnReceipt))
    , kind_(caption_.toUpper())
{}

LineAliases ReceiptLineAliases::of(const QString& productId) const
{
    LineAliases found;
    if (!shown())
        return found;
    const db::Rows aliases =
        shop_.query(QStringLiteral("SELECT VR_ID, VR_NAVN FROM VAREALIAS WHERE VR_VA_ID = ?"), {productId});
    // Names are compared trimmed and in upper case. Both tests run for each row, as the configured
    // kind may itself be EAN13; among several matches the last row wins.
    for (int row = 0; row < aliases.size(); ++row) {
        const QString name = aliases.value(row, 1).toString().trimmed().toUpper();
        if (name == kind_)
            found.Alias = aliases.value(row, 0).toString().trimmed();
        if (name == QLatin1String("EAN13"))
            found.EAN13 = aliases.value(row, 0).toString().trimmed();
    }
    return found;
}
