/*
 * Turns whichever search terms are given into LIKE conditions joined by OR, and runs them with
 * bound values against the customers that are not blocked.
 */
#include "frame/routines/KasseKunde.h"

namespace routines {

db::Rows KasseKunde(db::Connection& connection, int ku_id, const QString& ku_navn)
{
    QStringList matches;
    QVariantList params;
    if (ku_id != 0) {
        matches.append(QStringLiteral("CAST(KU_ID AS varchar(20)) LIKE ?"));
        // The number 12 becomes "%12%", which finds 12, 120 and 312.
        params.append(QStringLiteral("%%1%").arg(ku_id));
    }
    const QString name = ku_navn.trimmed();
    if (!name.isEmpty()) {
        matches.append(QStringLiteral("KU_NAVN LIKE ?"));
        params.append(name + QLatin1Char('%'));
    }
    // With no term at all the parentheses would be empty and the SQL invalid; this condition keeps
    // it valid and matches no row.
    if (matches.isEmpty())
        matches.append(QStringLiteral("1 = 0"));
    return connection.query(
        QStringLiteral(
            "SELECT KU_ID, KU_NAVN, KU_ADRESSE1, KU_ADRESSE2, KU_PO_ID, KU_PO_NAVN, KU_KG_ID, KU_SPERRET, "
            "KU_TELEFON, KU_EPOST FROM KUNDE "
            "WHERE COALESCE(KU_SPERRET, 0) = 0 AND (%1) ORDER BY KU_NAVN, KU_ID")
            .arg(matches.join(QStringLiteral(" OR "))),
        params);
}

} // namespace routines
