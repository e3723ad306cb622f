/*
 * Adds a customer to the shop database's KUNDE table if the number is not there yet, then writes
 * the name in either case, with both statements in one transaction.
 */
#include "orders/LocalOrderCustomer.h"

#include "frame/db/Connection.h"

LocalOrderCustomer::LocalOrderCustomer(db::Connection& shop)
    : shop_(shop)
{}

void LocalOrderCustomer::Save(int Ku_Id, const QString& Ku_Navn)
{
    db::Transaction transaction(shop_);
    shop_.exec(QStringLiteral("INSERT INTO KUNDE (KU_ID, KU_NAVN) SELECT CAST(? AS INTEGER), CAST(? AS "
                              "varchar(1024)) WHERE NOT EXISTS (SELECT 1 FROM KUNDE WHERE KU_ID = ?)"),
               {Ku_Id, Ku_Navn, Ku_Id});
    shop_.exec(QStringLiteral("UPDATE KUNDE SET KU_NAVN = ? WHERE KU_ID = ?"), {Ku_Navn, Ku_Id});
    transaction.commit();
}
