/*
 * Reads the transfer orders bound for a department, and their product lines, from the back-office
 * database. Orders first asks candidateView for a view that the database itself names and selects
 * from it; without a usable one it runs the built-in join. Both ways bind the trimmed department
 * number as a parameter. Nothing is kept between calls, so the view is looked up again each time.
 */
#include "stock/receipt/TransferOrders.h"

#include "frame/db/Connection.h"

#include <QRegularExpression>

QString TransferOrders::candidateView()
{
    // An empty result means that no view can be used and sends Orders to its own join.
    QString view;
    try {
        view = backOffice_
                   .query(QStringLiteral("SELECT GetCustomOrDefaultViewName(?) AS view_name"),
                          {QStringLiteral("vLumoraPOSVaremottakKandidater")})
                   .first(QStringLiteral("view_name"))
                   .toString()
                   .trimmed();
    } catch (const std::exception&) {
        // A failing lookup counts as no view named, so the orders can still be read.
        return {};
    }
    // The name goes into the statement's text: only a plain identifier of an existing view is taken.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The pattern is tested first, so other text never gets as far as the existence query. A name
    // with a dot, such as a schema prefix, fails it.
    if (!identifier.match(view).hasMatch() ||
        backOffice_.query(backOffice_.dialect().viewExistsQuery(), {view}).isEmpty())
        return {};
    return view;
}

db::Rows TransferOrders::Orders(const QString& department)
{
    const QString view = candidateView();
    // The view has to offer ik_avdelingsnummer and or_id, since the filter and the sorting use
    // them.
    if (!view.isEmpty())
        return backOffice_.query(
            QStringLiteral("SELECT * FROM %1 WHERE ik_avdelingsnummer = ? ORDER BY or_id").arg(view),
            {department.trimmed()});
    // The inner join ties the order's customer to the department; the left joins keep orders that
    // lack a customer, post place or sender.
    return backOffice_.query(
        QStringLiteral(
            "SELECT o.or_id, o.or_status, o.or_deresref AS Or_DeresRef, o.or_ku_id, k.ku_navn, "
            "k.ku_adresse1, "
            "k.ku_po_id, p.po_navn, o.or_dato, o.or_fakturanummer, o.or_ordretype AS Or_Ordretype, "
            "rtrim(COALESCE(fra.ik_avdelingsnummer, '')) || ' ' || rtrim(COALESCE(fk.ku_adresse1, '')) AS "
            "AvdNrOgNavn, "
            "fra.ik_avdelingsnummer "
            "FROM ordre o JOIN internkunde til ON til.ik_ku_id = o.or_ku_id AND til.ik_avdelingsnummer = ? "
            "LEFT JOIN kunde k ON k.ku_id = o.or_ku_id "
            "LEFT JOIN poststed p ON p.po_id = k.ku_po_id AND p.po_la_id = k.ku_la_id "
            "LEFT JOIN internkunde fra ON fra.ik_ku_id = o.or_fra_ik_ku_id "
            "LEFT JOIN kunde fk ON fk.ku_id = fra.ik_ku_id "
            "WHERE o.or_til_ik_ku_id = (SELECT MIN(In_Transitt_Ik_Ku_Id) FROM innstillinger) "
            "AND ((o.or_status >= 8 AND o.or_status <= 63) OR o.or_ordretype = 3) ORDER BY o.or_id"),
        {department.trimmed()});
}

db::Rows TransferOrders::Lines(qint64 orderId)
{
    return backOffice_.query(
        QStringLiteral(
            "SELECT ol_id, ol_va_id, ol_navn AS va_navn, ol_bestilt, ol_levert, ol_pris, ol_kostpris, "
            "ol_rabatt, ol_mvasats FROM ordrelinje WHERE ol_or_id = ? "
            "AND ol_va_id IN (SELECT va_id FROM vare) ORDER BY ol_id"),
        {orderId});
}
