/*
 * Reads a customer's requisitions with what is left on each, then decides whether a purchase may
 * use one. Requisitions builds the list, OkEnabled governs the button, and Confirm raises an
 * exception at the first rule broken. A missing limit stays empty from the query to the check and
 * means unlimited. Nothing is written here, so the purchases and amounts used are unchanged by a
 * confirmation.
 */
#include "payment/RequisitionEntry.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"

QList<RequisitionRow> RequisitionEntry::Requisitions(db::Connection& backOffice, qint64 Ku_Id)
{
    // What is left is the limit minus what is used, with unset usage counted as 0; an unset limit
    // makes the difference null. The name tests also drop rows whose first or last name is null,
    // since SQL does not count a comparison with null as true.
    const db::Rows rows = backOffice.query(
        QStringLiteral(
            "SELECT Rekv_Id, Rekv_Fornavn, Rekv_Navn, Rekv_Legitimasjon, Rekv_Mobil, Rekv_Epost, "
            "Rekv_GyldigTil, Rekv_MaksAntKjop - COALESCE(Rekv_AntKjopBrukt, 0) AS AntKjopIgjen, "
            "Rekv_MaksBelop - COALESCE(Rekv_BelopBrukt, 0) AS BelopIgjen "
            "FROM Rekvisisjon WHERE Rekv_Ku_Id = ? AND Rekv_Fornavn <> 'Admin' AND Rekv_Navn <> 'User' "
            "AND Rekv_Brukernivaa > 0 ORDER BY Rekv_Fornavn, Rekv_Navn, Rekv_Id"),
        {Ku_Id});
    QList<RequisitionRow> result;
    for (int r = 0; r < rows.size(); ++r) {
        RequisitionRow row;
        row.Rekv_Id = rows.value(r, QStringLiteral("Rekv_Id")).toLongLong();
        row.Rekv_Navn = rows.value(r, QStringLiteral("Rekv_Navn")).toString();
        row.Navn =
            (rows.value(r, QStringLiteral("Rekv_Fornavn")).toString() + QLatin1Char(' ') + row.Rekv_Navn);
        // A blank last name would leave the joining space at the end of the name.
        while (row.Navn.endsWith(QLatin1Char(' ')))
            row.Navn.chop(1);
        row.Legitimasjon = rows.value(r, QStringLiteral("Rekv_Legitimasjon")).toString();
        row.Mobil = rows.value(r, QStringLiteral("Rekv_Mobil")).toString();
        row.Epost = rows.value(r, QStringLiteral("Rekv_Epost")).toString();
        if (!rows.isNull(r, QStringLiteral("Rekv_GyldigTil")))
            row.GyldigTil = rows.dateTime(r, QStringLiteral("Rekv_GyldigTil"));
        if (!rows.isNull(r, QStringLiteral("AntKjopIgjen")))
            row.AntKjopIgjen =
                Money::fromSqlValue(rows.value(r, QStringLiteral("AntKjopIgjen"))).toScaledInteger(0);
        if (!rows.isNull(r, QStringLiteral("BelopIgjen")))
            row.BelopIgjen = Money::fromSqlValue(rows.value(r, QStringLiteral("BelopIgjen")));
        result.append(row);
    }
    return result;
}

bool RequisitionEntry::OkEnabled(const QString& number, const QString& buyer)
{
    // Stricter than Confirm, which asks for a buyer in manual entry alone.
    return !number.trimmed().isEmpty() && !buyer.trimmed().isEmpty();
}

void RequisitionEntry::Confirm(const QString& number, const QString& buyer, bool backOfficeMode, bool manual,
                               const std::optional<RequisitionRow>& current, Money orderAmount,
                               const QDateTime& now)
{
    if (number.trimmed().isEmpty())
        throw Exception(QStringLiteral("Kundens referanse må fylles ut"));
    // Manual entry skips the list and its limits, even in back-office mode.
    if (backOfficeMode && !manual) {
        if (!current)
            throw Exception(
                QStringLiteral("Du må velge en rekvisisjon fra listen eller bruke manuell rekvisisjon"));
        // An end exactly equal to now still passes.
        if (current->GyldigTil.isValid() && current->GyldigTil < now)
            throw Exception(QStringLiteral("Rekvisisjonen er utløpt"));
        // The count left is taken before this purchase: a limit of 5 with 4 used leaves 1 and
        // passes, with 5 used it leaves 0 and is refused.
        if (current->AntKjopIgjen && *current->AntKjopIgjen <= 0)
            throw Exception(
                QStringLiteral("Maks. antall kjøp på denne rekvisisjonen er nådd (inkl. dette kjøpet)"));
        // The order may use up the rest exactly: 500.00 left covers an order of 500.00 but not
        // 500.01.
        if (current->BelopIgjen && *current->BelopIgjen < orderAmount)
            throw Exception(
                QStringLiteral("Maks. beløp på denne rekvisisjonen er nådd (inkl. dette kjøpet)"));
    }
    if (manual && buyer.trimmed().isEmpty())
        throw Exception(QStringLiteral("Du må skrive fornavn og etternavn til kunde"));
}
