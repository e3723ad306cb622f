/*
 * Builds one parameterised query for the employee of a login and copies its first row into a
 * LoginEmployeeRow. The statement is put together from parts and the parameter list is filled in
 * step with them, so a change to one needs the same change to the other. Only row 0 is read, which
 * leaves the ORDER BY to decide between several matches.
 */
#include "frame/login/EmployeeLookup.h"

#include "frame/db/Connection.h"

namespace {

// Keeps SQL NULL apart from blank text: NULL gives nullopt, blanks give an empty string. Reads row
// 0, so Find checks for rows first.
std::optional<QString> trimmedText(const db::Rows& rows, const QString& column)
{
    const QVariant value = rows.value(0, column);
    if (value.isNull())
        return std::nullopt;
    return value.toString().trimmed();
}

} // namespace

std::optional<LoginEmployeeRow>
EmployeeLookup::Find(const QString& An_Id, const std::optional<QString>& Ak_Id, const QDateTime& settledAfter)
{
    QString sql = QStringLiteral(
        "SELECT ANSATT.AN_ID, ANSATT.AN_NAVN, ANSATT.AN_AKTIV, ANSATT.AN_NIVAA, ANSATT.AN_MAKS_RABATT, "
        "EAO_NAVN, EAO_KOBLETTIL_AN_ID, "
        "(SELECT a2.AN_NAVN FROM ANSATT a2 WHERE a2.AN_ID = EAO_KOBLETTIL_AN_ID) AS KOBLET_TIL_AN_NAVN "
        "FROM ANSATT "
        "LEFT OUTER JOIN EKSTRAANSATTOPPGJOR ON (EAO_AN_ID = ANSATT.AN_ID) "
        "LEFT OUTER JOIN OPPGJOR ON (EAO_OP_ID = OP_ID) ");
    QVariantList params{settledAfter, An_Id};
    // Values bind by position: settledAfter, An_Id, Ak_Id, An_Id with a card; settledAfter, An_Id,
    // An_Id without.
    if (Ak_Id) {
        sql += QStringLiteral("LEFT OUTER JOIN ADGANGSKORT ON (AK_AN_ID = ANSATT.AN_ID) "
                              "WHERE (EAO_OP_ID IS NULL OR OP_TIDSPUNKTFERDIG > ?) "
                              "AND (ANSATT.AN_ID = ? OR (AK_ID = ? AND AK_AKTIV = 1)) ");
        params << *Ak_Id;
    } else {
        sql += QStringLiteral("WHERE (EAO_OP_ID IS NULL OR OP_TIDSPUNKTFERDIG > ?) AND ANSATT.AN_ID = ? ");
    }
    // The number's own employee ranks 0, a card holder 1; within a rank the highest EAO_ID wins.
    sql += QStringLiteral("ORDER BY CASE WHEN ANSATT.AN_ID = ? THEN 0 ELSE 1 END, EAO_ID DESC");
    params << An_Id;

    const db::Rows rows = connection_.query(sql, params);
    if (rows.isEmpty())
        return std::nullopt;
    LoginEmployeeRow row;
    row.An_Id = rows.value(0, QStringLiteral("AN_ID")).toString().trimmed();
    row.An_Navn = rows.value(0, QStringLiteral("AN_NAVN")).toString().trimmed();
    row.An_Aktiv = rows.value(0, QStringLiteral("AN_AKTIV")).toInt() != 0;
    row.An_Nivaa = rows.value(0, QStringLiteral("AN_NIVAA")).toInt();
    const QVariant maksRabatt = rows.value(0, QStringLiteral("AN_MAKS_RABATT"));
    if (!maksRabatt.isNull())
        row.An_Maks_Rabatt = Percent::fromSqlValue(maksRabatt);
    row.EAO_Navn = trimmedText(rows, QStringLiteral("EAO_NAVN"));
    row.EAO_KoblettilAn_Id = trimmedText(rows, QStringLiteral("EAO_KOBLETTIL_AN_ID"));
    row.KobletTilAn_Navn = trimmedText(rows, QStringLiteral("KOBLET_TIL_AN_NAVN"));
    return row;
}
