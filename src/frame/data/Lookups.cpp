/*
 * Answers small questions about products, tenders, currencies, employees and receipts, each with a
 * single SELECT and no state kept between calls. A missing row becomes an empty optional, an empty
 * string, false or a fixed fallback, depending on the function, so callers must know which of
 * these means "not found".
 */
#include "frame/data/Lookups.h"

#include "frame/db/Connection.h"

namespace Functions {

// The CASE tests whether the VAT code's row was found, not whether its rate is filled. A product
// with own rate 15 and a code missing from MVAKODE gives 15; when the code exists, its MVA_SATS is
// used even if that is NULL.
std::optional<Percent> GetVareMvaSats(const QString& vaId, db::Connection& connection)
{
    const db::Rows rows = connection.query(
        QStringLiteral("SELECT CASE WHEN m.MVA_ID IS NULL THEN v.VA_MVASATS ELSE m.MVA_SATS END AS Sats "
                       "FROM VARE v LEFT JOIN MVAKODE m ON m.MVA_ID = v.VA_MVA_ID WHERE v.VA_ID = ?") +
            connection.dialect().limit(1),
        {vaId});
    if (rows.isEmpty())
        return std::nullopt;
    return Percent::fromSqlValue(rows.first(QStringLiteral("Sats")));
}

// Groups the products by pair and counts the groups. Rate 25 with code 1 and rate 25 with code 2
// are two pairs, so the answer is true although the rate is the same; an empty VARE gives 0 and
// false. The cast to text lets a missing code be compared as ''.
bool HasMultipleVatRates(db::Connection& connection)
{
    const db::Rows rows = connection.query(QStringLiteral(
        "SELECT COUNT(*) AS Antall FROM (SELECT VA_MVASATS, COALESCE(CAST(VA_MVA_ID AS varchar(20)), '') AS "
        "Kode "
        "FROM VARE GROUP BY VA_MVASATS, COALESCE(CAST(VA_MVA_ID AS varchar(20)), '')) AS Par"));
    return rows.first(QStringLiteral("Antall")).toInt() > 1;
}

QString GetBetalingformIdList(int paavirkerSalg, db::Connection& connection)
{
    const db::Rows rows = connection.query(
        QStringLiteral("SELECT BF_ID FROM BETALINGFORM WHERE BF_PAAVIRKERSALG = ? ORDER BY BF_ID"),
        {paavirkerSalg});
    if (rows.isEmpty())
        return {};
    QStringList ids;
    for (int row = 0; row < rows.size(); ++row)
        ids.append(QString::number(rows.value(row, 0).toLongLong()));
    return QStringLiteral("(%1)").arg(ids.join(QStringLiteral(", ")));
}

QString GetBetalingformNavn(int bfId, db::Connection& connection)
{
    return connection.query(QStringLiteral("SELECT BF_NAVN FROM BETALINGFORM WHERE BF_ID = ?"), {bfId})
        .first(QStringLiteral("BF_NAVN"))
        .toString()
        .trimmed();
}

// NULLIF turns a blank shop currency into NULL, which MIN skips, so COALESCE reaches 'NOK' only
// when no settings row names a currency. The inner join leaves out tenders without a known
// currency.
bool HasForeignCurrencyBetalingform(db::Connection& connection)
{
    const db::Rows rows = connection.query(QStringLiteral(
        "SELECT COUNT(*) AS Antall FROM BETALINGFORM bf JOIN VALUTA vu ON vu.VU_ID = bf.BF_VU_ID "
        "WHERE bf.BF_AKTIV = 1 AND rtrim(vu.VU_ID) <> "
        "COALESCE((SELECT MIN(NULLIF(rtrim(IN_VU_ID), '')) FROM INNSTILLINGER), 'NOK')"));
    return rows.first(QStringLiteral("Antall")).toInt() > 0;
}

std::optional<Money> GetValutaKurs(db::Connection& connection, const QString& vuId)
{
    const db::Rows rows =
        connection.query(QStringLiteral("SELECT VU_KURS FROM VALUTA WHERE VU_ID = ?"), {vuId});
    if (rows.isEmpty())
        return std::nullopt;
    return Money::fromSqlValue(rows.first(QStringLiteral("VU_KURS")));
}

qint64 GetValutaEnhet(db::Connection& connection, const QString& vuId)
{
    const qint64 unit =
        connection.query(QStringLiteral("SELECT VU_ENHET FROM VALUTA WHERE VU_ID = ?"), {vuId})
            .first(QStringLiteral("VU_ENHET"))
            .toLongLong();
    // An unknown currency and a NULL unit both read as 0, so this one test covers them too; the
    // result can be used as a divisor.
    return unit == 0 ? 1 : unit;
}

bool VaIdExists(const QString& vaId, db::Connection& connection)
{
    return !connection.query(QStringLiteral("SELECT VA_ID FROM VARE WHERE VA_ID = ?"), {vaId}).isEmpty();
}

bool AnIdExists(const QString& anId, db::Connection& connection)
{
    return !connection.query(QStringLiteral("SELECT AN_ID FROM ANSATT WHERE AN_ID = ?"), {anId}).isEmpty();
}

bool AnsattExists(const QString& anId, db::Connection& connection)
{
    // Asked for every journal event, each scanned line's among them.
    return connection
               .queryPrepared(QStringLiteral("SELECT COUNT(*) AS Antall FROM ANSATT WHERE AN_ID = ?"), {anId})
               .first(QStringLiteral("Antall"))
               .toInt() > 0;
}

// An open stamp is judged by TI_TIDUT alone; a corrected clock-out time is not looked at.
bool IsAnsattClockedIn(const QString& anId, db::Connection& connection)
{
    return !connection
                .query(QStringLiteral("SELECT TI_ID FROM TIMER WHERE TI_AN_ID = ? AND TI_TIDUT IS NULL") +
                           connection.dialect().limit(1),
                       {anId})
                .isEmpty();
}

// Only rows with the table name memOrdre are counted; rows parked under other table names are left
// out.
int GetParkedOrderCount(db::Connection& connection)
{
    return connection
        .query(QStringLiteral("SELECT COUNT(*) AS Antall FROM PARKERTORDRE WHERE POR_TABELLNAVN = ?"),
               {QStringLiteral("memOrdre")})
        .first(QStringLiteral("Antall"))
        .toInt();
}

bool IsKopiUtskrevet(db::Connection& connection, qint64 orId)
{
    const db::Rows rows =
        connection.query(QStringLiteral("SELECT OR_KOPI_UTSKREVET FROM ORDRE WHERE OR_ID = ?"), {orId});
    // Any non-NULL value counts as printed; the value itself is not read. The row test comes
    // first, since row 0 exists only for a known receipt.
    return !rows.isEmpty() && !rows.isNull(0, QStringLiteral("OR_KOPI_UTSKREVET"));
}

} // namespace Functions
