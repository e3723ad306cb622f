/*
 * Looks up one product's name line, external and internal texts and receipt flag in a single
 * query, and returns them as a struct.
 */
#include "sales/dialogs/ProductInfoTexts.h"

#include "frame/db/Connection.h"

std::optional<ProductInfoTexts> ProductInfoTexts::read(db::Connection& connection, const QString& Va_Id)
{
    QString key = Va_Id;
    // Strips trailing spaces only, so "AB12  " is looked up as "AB12" while leading spaces stay
    // part of the key.
    while (!key.isEmpty() && key.back().isSpace())
        key.chop(1);
    const db::Rows rows = connection.query(
        QStringLiteral(
            "SELECT rtrim(va_id) || '  ' || rtrim(va_navn) AS va_id_navn, va_infoekstern, va_infointern, "
            "va_inforegel FROM vare WHERE va_id = ?"),
        {key});
    if (rows.isEmpty())
        return std::nullopt;
    ProductInfoTexts texts;
    texts.va_id_navn = rows.value(0, QStringLiteral("va_id_navn")).toString();
    texts.va_infoekstern = rows.value(0, QStringLiteral("va_infoekstern")).toString();
    texts.va_infointern = rows.value(0, QStringLiteral("va_infointern")).toString();
    texts.printOnReceipt = rows.value(0, QStringLiteral("va_inforegel")).toInt() > 0;
    return texts;
}
