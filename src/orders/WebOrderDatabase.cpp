/*
 * Runs the web-order statements on one connection, which the constructor obtains and the object
 * owns. The parcel look-up and the move to transit fit together: OrderByParcel skips orders whose
 * destination equals the transit setting, the value SetInTransit writes, so a moved order drops
 * out of the look-up while that setting is filled in. ParcelOrder keeps both department ids as
 * variants, so that null stays distinct from a number when they are compared.
 */
#include "orders/WebOrderDatabase.h"

#include "frame/Exception.h"

bool ParcelOrder::BelongsElsewhere() const
{
    // Two unset ids count as this department, one unset id as another. 12 and 12 give false; 12
    // and 15, or 12 and null, give true.
    if (Or_Utlevering_Ik_Ku_Id.isNull() && Ik_Ku_Id.isNull())
        return false;
    return Or_Utlevering_Ik_Ku_Id.isNull() || Ik_Ku_Id.isNull() ||
           Or_Utlevering_Ik_Ku_Id.toLongLong() != Ik_Ku_Id.toLongLong();
}

WebOrderDatabase::WebOrderDatabase(const BackOfficeDatabase::ConnectionFactory& connect)
    : connection_(connect ? connect() : nullptr)
{
    // An empty factory and one that returns null end in the same error, so the other methods use
    // connection_ without a check.
    if (!connection_)
        throw Exception(QStringLiteral("Filen Lumora.UDL mangler. Denne funksjonen kan ikke benyttes"));
}

db::Rows WebOrderDatabase::OrderList(const QString& Avdnr, const QString& Kassenr)
{
    return connection_->query(
        QStringLiteral("SELECT * FROM LumoraPOSOrderList(CAST(? AS varchar(20)), CAST(? AS varchar(20)))"),
        {Avdnr, Kassenr});
}

db::Rows WebOrderDatabase::LinesOf(int or_id)
{
    // The inner join leaves out lines whose product has no row in vare.
    return connection_->query(
        QStringLiteral(
            "SELECT ol.ol_va_id, ol.ol_navn, ol.ol_bestilt, ol.ol_levert, ol.ol_pris, ol.ol_kostpris, "
            "ol.ol_rabatt, ol.ol_mvasats FROM ordrelinje ol JOIN vare v ON v.va_id = ol.ol_va_id "
            "WHERE ol.ol_or_id = ? ORDER BY ol.ol_id"),
        {or_id});
}

void WebOrderDatabase::ShopOrderDelivered(int or_id, const QString& An_Id)
{
    connection_->query(
        QStringLiteral("SELECT acf_ShopOrderDelivered(CAST(? AS integer), CAST(? AS varchar(10)))"),
        {or_id, An_Id});
}

std::optional<ParcelOrder> WebOrderDatabase::OrderByParcel(const QString& Kol_ID,
                                                           const QString& Ik_Avdelingsnummer)
{
    // Customer, address and postal place are left joins, so an order without them is still found.
    // Ik_Ku_Id is null when no internal customer has the department number.
    const db::Rows rows = connection_->query(
        QStringLiteral(
            "SELECT o.or_id AS Or_Id, k.ku_id AS Ku_Id, k.ku_navn AS Ku_Navn, "
            "COALESCE(a.adr_adresse1, '') AS Adr_Adresse1, "
            "COALESCE(a.adr_po_id, '') || ' ' || COALESCE(p.po_navn, '') AS PostNrOgSted, "
            "o.or_utlevering_ik_ku_id AS Or_Utlevering_Ik_Ku_Id, "
            "(SELECT ik.ik_ku_id FROM internkunde ik WHERE ik.ik_avdelingsnummer = CAST(? AS varchar(20))) "
            "AS Ik_Ku_Id "
            "FROM ordre o JOIN kolli kl ON kl.kol_or_id = o.or_id "
            "LEFT JOIN kunde k ON k.ku_id = o.or_ku_id "
            "LEFT JOIN adresse a ON a.adr_or_id = o.or_id AND a.adr_type = 2 "
            "LEFT JOIN poststed p ON p.po_id = a.adr_po_id "
            "WHERE o.or_ordretype = 2 AND kl.kol_id = CAST(? AS varchar(50)) AND (o.or_til_ik_ku_id IS NULL "
            "OR o.or_til_ik_ku_id <> (SELECT MAX(s.In_Transitt_Ik_Ku_Id) FROM innstillinger s)) "
            "ORDER BY o.or_id"),
        {Ik_Avdelingsnummer.left(20), Kol_ID.left(50)});
    if (rows.isEmpty())
        return std::nullopt;
    // Rows come in order of or_id, so the lowest order id wins when several match.
    ParcelOrder found;
    found.Or_Id = rows.value(0, QStringLiteral("Or_Id")).toInt();
    found.Ku_Id = rows.value(0, QStringLiteral("Ku_Id")).toInt();
    found.Ku_Navn = rows.value(0, QStringLiteral("Ku_Navn")).toString().trimmed();
    found.Adr_Adresse1 = rows.value(0, QStringLiteral("Adr_Adresse1")).toString().trimmed();
    found.PostNrOgSted = rows.value(0, QStringLiteral("PostNrOgSted")).toString().trimmed();
    found.Or_Utlevering_Ik_Ku_Id = rows.value(0, QStringLiteral("Or_Utlevering_Ik_Ku_Id"));
    found.Ik_Ku_Id = rows.value(0, QStringLiteral("Ik_Ku_Id"));
    return found;
}

void WebOrderDatabase::SetInTransit(int Or_Id)
{
    connection_->exec(QStringLiteral("UPDATE ordre SET or_til_ik_ku_id = (SELECT MAX(s.In_Transitt_Ik_Ku_Id) "
                                     "FROM innstillinger s), or_antkolli = or_antkolli WHERE or_id = ?"),
                      {Or_Id});
}
