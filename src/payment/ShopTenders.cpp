/*
 * Reads tenders and currencies from the shop database and turns loose column values into rows the
 * payment can calculate with. Nulls and zeros are replaced while a tender row is built, so later
 * code can divide by the unit without testing it. Nothing is cached; each call queries again.
 */
#include "payment/ShopTenders.h"

#include "frame/db/Connection.h"

namespace {

bool flag(const QVariant& value)
{
    // A null column counts as off.
    return !value.isNull() && value.toInt() != 0;
}

} // namespace

QList<TenderRow> ShopTenders::ActiveTenders(bool withCreditSale, bool withCash)
{
    // The inner join leaves out a tender whose currency is not in VALUTA.
    QString sql =
        QStringLiteral("SELECT BF_ID, BF_NAVN, BF_SKUFF, BF_SYNLIG, BF_VU_ID, VU_KURS, VU_ENHET, "
                       "BF_OPPGI_INFO1, BF_MANUELL, "
                       "BF_MIN_BELOP, BF_MAKS_BELOP, BF_ER_KONTANT, BF_KO_ID, BF_KNAPPAVSTAND, BF_SIDE "
                       "FROM BETALINGFORM JOIN VALUTA ON BF_VU_ID = VU_ID WHERE BF_AKTIV = 1");
    if (!withCreditSale)
        sql += QStringLiteral(" AND BF_ID NOT IN (6, 12)");
    // Cash is left out by id, not by BF_ER_KONTANT, so another tender marked as cash stays in the
    // list.
    if (!withCash)
        sql += QStringLiteral(" AND BF_ID <> 1");
    sql += QStringLiteral(" ORDER BY BF_SIDE, BF_ID");
    const db::Rows rows = connection_.query(sql);
    QList<TenderRow> tenders;
    for (int i = 0; i < rows.size(); ++i) {
        TenderRow t;
        t.Bf_Id = rows.value(i, "BF_ID").toLongLong();
        t.Bf_Navn = rows.value(i, "BF_NAVN").toString();
        t.Bf_Skuff = rows.value(i, "BF_SKUFF").toInt();
        t.Bf_Synlig = rows.value(i, "BF_SYNLIG").toInt();
        t.Bf_Vu_Id = rows.value(i, "BF_VU_ID").toString();
        const Money rate = Money::fromSqlValue(rows.value(i, "VU_KURS"));
        // A zero rate becomes 1, and a zero unit below likewise, which keeps the row's promise
        // that neither is 0.
        t.Bf_Vu_Kurs = rate.isZero() ? Money::fromUnits(1) : rate;
        const qint64 unit = rows.value(i, "VU_ENHET").toLongLong();
        t.Bf_Vu_Enhet = unit == 0 ? 1 : unit;
        t.Bf_Oppgi_Info1 = flag(rows.value(i, "BF_OPPGI_INFO1"));
        t.ManualCardDataInput = flag(rows.value(i, "BF_MANUELL"));
        // The row's own wide default is passed as the fallback, so a tender without a stored bound
        // is not limited in practice.
        t.MinAmount = Money::fromSqlValue(rows.value(i, "BF_MIN_BELOP"), t.MinAmount);
        t.MaxAmount = Money::fromSqlValue(rows.value(i, "BF_MAKS_BELOP"), t.MaxAmount);
        // Where the cash mark is null, tender 1 counts as cash and the others do not.
        t.IsCash = rows.isNull(i, "BF_ER_KONTANT") ? t.Bf_Id == 1 : flag(rows.value(i, "BF_ER_KONTANT"));
        t.Bf_Ko_Id = rows.isNull(i, "BF_KO_ID") ? -1 : rows.value(i, "BF_KO_ID").toLongLong();
        t.Bf_Knappavstand = rows.value(i, "BF_KNAPPAVSTAND").toInt();
        t.Bf_Side = rows.value(i, "BF_SIDE").toInt();
        tenders.append(t);
    }
    return tenders;
}

bool ShopTenders::IsTenderActive(qint64 Bf_Id)
{
    return !connection_
                .query(QStringLiteral("SELECT BF_ID FROM BETALINGFORM WHERE BF_ID = ? AND BF_AKTIV = 1"),
                       {Bf_Id})
                .isEmpty();
}

QString ShopTenders::ShopCurrency()
{
    // MIN gives exactly one row however many settings rows exist; with none its value is null and
    // the result is an empty text.
    return connection_.query(QStringLiteral("SELECT MIN(IN_VU_ID) AS IN_VU_ID FROM INNSTILLINGER"))
        .first("IN_VU_ID")
        .toString()
        .trimmed();
}

QList<OtherCurrency> ShopTenders::OtherCurrencies()
{
    // The unconditioned join puts the shop currency beside each currency so the WHERE can drop it;
    // with a single settings row each other currency comes once.
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT VU_ID, VU_NAVN, VU_KURS, VU_ENHET, IN_VU_ID FROM VALUTA, INNSTILLINGER "
                       "WHERE VU_ID <> IN_VU_ID ORDER BY VU_ID"));
    QList<OtherCurrency> currencies;
    for (int i = 0; i < rows.size(); ++i)
        currencies.append({rows.value(i, "VU_ID").toString(), Money::fromSqlValue(rows.value(i, "VU_KURS")),
                           rows.value(i, "VU_ENHET").toLongLong()});
    return currencies;
}
