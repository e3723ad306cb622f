/*
 * Inserts a row in KUNDE with a number read in the same transaction, and turns a database error
 * into a message for the operator.
 */
#include "customers/ShopCustomerCreation.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"

namespace ShopCustomerCreation {

int Create(db::Connection& shop, const QString& name)
{
    try {
        db::Transaction transaction(shop);
        // In an empty table MAX is NULL, so COALESCE gives 2; after 41 comes 42.
        const int id = shop.query(QStringLiteral("SELECT COALESCE(MAX(KU_ID) + 1, 2) AS KU_ID FROM KUNDE"))
                           .first(QStringLiteral("KU_ID"))
                           .toInt();
        shop.exec(QStringLiteral("INSERT INTO KUNDE (KU_ID, KU_NAVN) VALUES (?, ?)"), {id, name.trimmed()});
        transaction.commit();
        return id;
    } catch (const db::DatabaseError& e) {
        throw Exception(QStringLiteral("Klarte ikke å opprette ny kunde (%1).").arg(e.databaseText()));
    }
}

} // namespace ShopCustomerCreation
