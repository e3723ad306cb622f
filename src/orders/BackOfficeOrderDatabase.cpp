/*
 * Runs the customer, order and invoicing statements on one connection that the object opens when
 * constructed and owns until it goes. The three readers hand back the rows as the database gives
 * them, while MakeInvoice changes the order, so rows read before it are out of date.
 */
#include "orders/BackOfficeOrderDatabase.h"

#include "frame/Exception.h"

BackOfficeOrderDatabase::BackOfficeOrderDatabase(const BackOfficeDatabase::ConnectionFactory& connect)
    : connection_(connect ? connect() : nullptr)
{
    if (!connection_)
        throw Exception(QStringLiteral("Filen Lumora.UDL mangler. Denne funksjonen kan ikke benyttes"));
}

db::Rows BackOfficeOrderDatabase::Customers(const QString& SearchValue)
{
    // The text is cut to 50 characters to match the varchar(50) of the cast.
    return connection_->query(QStringLiteral("SELECT * FROM KasseKundeExt(CAST(? AS varchar(50)))"),
                              {SearchValue.left(50)});
}

db::Rows BackOfficeOrderDatabase::OrdersOf(int ku_id)
{
    return connection_->query(QStringLiteral("SELECT * FROM KasseOrdreExt(CAST(? AS integer))"), {ku_id});
}

db::Rows BackOfficeOrderDatabase::LinesOf(int Or_Id)
{
    // Status 8 and up, except 64, counts delivered quantities: 2 delivered of 3 ordered at 100
    // with 25 % discount gives 150, but 225 at status 2 or 64.
    return connection_->query(
        QStringLiteral(
            "SELECT ol.ol_id AS Ol_Id, o.or_id AS Or_Id, ol.ol_va_id AS Ol_Va_Id, ol.ol_navn AS Ol_Navn, "
            "ol.ol_bestilt AS Ol_Bestilt, ol.ol_levert AS Ol_Levert, ol.ol_pris AS Ol_Pris, "
            "ol.ol_rabatt AS Ol_Rabatt, CASE WHEN o.or_status >= 8 AND o.or_status <> 64 THEN "
            "ol.ol_levert ELSE ol.ol_bestilt END * ol.ol_pris * (100 - ol.ol_rabatt) / 100 AS "
            "Ol_Linjesum FROM ordrelinje ol JOIN ordre o ON o.or_id = ol.ol_or_id WHERE o.or_id = ? "
            "ORDER BY ol.ol_id"),
        {Or_Id});
}

void BackOfficeOrderDatabase::MakeInvoice(const BackOfficeInvoiceOrder& order)
{
    // Has to come before the status is raised, since it tests for a status below 4.
    connection_->exec(QStringLiteral("UPDATE ordrelinje SET ol_levert = ol_bestilt WHERE ol_or_id = ? AND "
                                     "(SELECT or_status FROM ordre WHERE or_id = ?) < 4"),
                      {order.or_id, order.or_id});
    // The invoicing procedure leaves its invoices in the session's table, which must be new for it.
    db::Transaction transaction(*connection_);
    // The temporary table outlives a commit, so a second invoicing on this connection would fail
    // at CREATE without the drop.
    connection_->exec(QStringLiteral("DROP TABLE IF EXISTS \"#fakturaer\""));
    connection_->exec(QStringLiteral("CREATE TEMPORARY TABLE \"#fakturaer\" (ordrenummer integer)"));
    // Status 2 becomes 6; the condition keeps 4 from being added twice.
    connection_->exec(
        QStringLiteral("UPDATE ordre SET or_status = or_status + 4 WHERE or_id = ? AND or_status < 4"),
        {order.or_id});
    connection_->query(QStringLiteral("SELECT LagFaktura(?, ?, ?, ?, ?, ?)"),
                       {order.or_ku_id, order.ku_type, order.or_eier_ik_ku_id,
                        QVariant(QMetaType::fromType<int>()), order.or_id, order.or_id});
    connection_->query(QStringLiteral("SELECT * FROM \"#fakturaer\""));
    transaction.commit();
}
