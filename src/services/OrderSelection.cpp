#include "services/OrderSelection.h"

QString TOrderSelection::Sql(const db::SqlDialect& dialect, const QString& now)
{
    // A receipt the back office refused goes after the others, so that it holds back nothing but itself.
    // A receipt of 10:59 lies in an earlier hour at 11:00, one of 11:00 only from 12:00.
    return QStringLiteral(
               "SELECT OR_ID, OR_KU_ID, OR_AN_ID, OR_OP_ID, OR_TIDSPUNKT, OR_TIDSPUNKTFERDIG, OR_STATUS, "
               "OR_REKVISISJONSNUMMER, OR_RA_ID, OR_RABATT_AN_ID, OR_POSTNR, OR_TELEFON, "
               "OR_BEHOLDNING_FLAGG, OR_REKV_ID, OR_FORDELSKORT1, OR_EPOST, OR_NIU_CUSTOMERQRCODE, "
               "OR_NIU_COUPONCODE, OR_STATISTIKK_AN_ID, OR_VARETELLING, OR_LUMORA_OR_ID, OR_EAN13, "
               "OR_REKVISISJONSNAVN, OR_ENKEL_INNLOGGING "
               "FROM Ordre LEFT JOIN LUMORA_OPERASJON ON LOP_TYPE = 'ShopOrder/Create' AND "
               "LOP_REFERANSE = CAST(OR_ID AS varchar(20)) "
               "WHERE OR_TIDSPUNKT > %1 AND OR_OVERFORT_TIL_LUMORA IS NULL AND OR_VARETELLING = 0 "
               "AND (OR_KLAR_FOR_LUMORA = 1 OR OR_TIDSPUNKT < %2) "
               "ORDER BY CASE WHEN LOP_STATUS = 3 THEN 1 ELSE 0 END, OR_ID%3")
        .arg(dialect.addDays(now, QStringLiteral("-365")), dialect.startOfHour(now),
             dialect.limit(MaxOrders));
}

db::Rows TOrderSelection::Open(db::Connection& connection)
{
    return connection.query(Sql(connection.dialect(), connection.dialect().now()));
}

db::Rows TOrderSelection::OpenAt(db::Connection& connection, const QDateTime& now)
{
    const db::SqlDialect& dialect = connection.dialect();
    return connection.query(Sql(dialect, dialect.dateTimeParameter()), {now, now});
}
