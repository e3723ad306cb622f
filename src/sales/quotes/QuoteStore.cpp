/*
 * Lists, loads, saves and deletes quotes in the back office's order tables, where a quote is an
 * order with status 64. Prices are stored there without VAT and held in a QuoteLine with VAT, so
 * Load adds the VAT and Save takes it off again. Save reads the VAT rates, inserts the header and
 * then the lines in one transaction, and the quote gets its number only when that has been
 * committed. Save and Delete both roll back on failure and pass the exception on.
 */
#include "sales/quotes/QuoteStore.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"

namespace {

// Empty text is not a number, so an empty search falls through to the listing without a filter.
bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

QList<QuoteListRow> QuoteStore::List(const QString& search, bool ownDepartmentOnly, const QString& avdNr)
{
    // Tests the bit that insertHeader writes as or_status 64, which keeps other orders out of the
    // list. The inner joins also leave out an order whose customer or owner is missing.
    QString sql = QStringLiteral("SELECT or_id, or_dato, or_deresref, or_vaarref, or_ku_id, ku_navn "
                                 "FROM ordre JOIN kunde ON (or_ku_id = ku_id) "
                                 "JOIN internkunde ON (or_eier_ik_ku_id = ik_ku_id) "
                                 "WHERE (or_status & 64) > 0");
    // Parameters are bound by position, so each condition added to the text must append its values
    // at the same time.
    QVariantList params;
    const QString text = search.trimmed();
    if (allDigits(search)) {
        bool fits = false;
        const qint64 number = search.toLongLong(&fits);
        // A number too long for any key finds nothing rather than failing.
        sql += fits ? QStringLiteral(" AND (or_ku_id = ? OR or_id = ?)") : QStringLiteral(" AND 1 = 0");
        if (fits)
            params << number << number;
    } else if (!text.isEmpty()) {
        // Matches from the start of the name: "Han" becomes "Han%" and finds Hansen but not
        // Johansen.
        sql += QStringLiteral(" AND ku_navn LIKE ?");
        params << text + QLatin1Char('%');
    }
    if (ownDepartmentOnly) {
        sql += QStringLiteral(" AND ik_avdelingsnummer = ?");
        params << avdNr;
    }
    // Highest number first.
    const db::Rows rows = backOffice_.query(sql + QStringLiteral(" ORDER BY or_id DESC"), params);
    QList<QuoteListRow> list;
    for (int row = 0; row < rows.size(); ++row)
        list.append({rows.value(row, QStringLiteral("or_id")).toLongLong(),
                     rows.dateTime(row, QStringLiteral("or_dato")),
                     rows.value(row, QStringLiteral("or_ku_id")).toLongLong(),
                     rows.value(row, QStringLiteral("ku_navn")).toString().trimmed()});
    return list;
}

// An unknown number gives an empty quote whose Or_Id is still NoNumber, not an exception. The
// header fields repeat on every row and are taken from the first.
Quote QuoteStore::Load(qint64 Or_Id)
{
    const db::Rows rows = backOffice_.query(
        QStringLiteral(
            "SELECT ol_id, or_id, or_dato, or_ku_id, ku_navn, ol_va_id, ol_navn, ol_bestilt, ol_pris, "
            "ol_rabatt, ol_mvasats, ol_levert FROM ordre JOIN kunde ON (or_ku_id = ku_id) "
            "LEFT OUTER JOIN ordrelinje ON (or_id = ol_or_id) WHERE or_id = ? ORDER BY ol_id"),
        {Or_Id});
    Quote quote;
    if (rows.isEmpty())
        return quote;
    quote.Or_Id = rows.value(0, QStringLiteral("or_id")).toLongLong();
    quote.Or_Ku_Id = rows.value(0, QStringLiteral("or_ku_id")).toLongLong();
    quote.Or_Ku_Navn = rows.value(0, QStringLiteral("ku_navn")).toString().trimmed();
    for (int row = 0; row < rows.size(); ++row) {
        // A quote without lines still gives one row through the outer join, with the line columns
        // null.
        if (rows.isNull(row, QStringLiteral("ol_va_id")))
            continue;
        QuoteLine line;
        line.Ol_Va_Id = rows.value(row, QStringLiteral("ol_va_id")).toString().trimmed();
        line.Va_Navn = rows.value(row, QStringLiteral("ol_navn")).toString().trimmed();
        line.Ol_Bestilt = Quantity::fromSqlValue(rows.value(row, QStringLiteral("ol_bestilt")));
        const Percent rate = Percent::fromSqlValue(rows.value(row, QStringLiteral("ol_mvasats")));
        line.Ol_PrisEksMva = Money::fromSqlValue(rows.value(row, QStringLiteral("ol_pris")));
        // A stored price of 80.00 at 25 % becomes 100.00 in the editor. The rate is the one saved
        // with the line, not the product's present one.
        line.Ol_Pris = QuoteLine::withVat(line.Ol_PrisEksMva, rate);
        line.Ol_Rabatt = Percent::fromSqlValue(rows.value(row, QStringLiteral("ol_rabatt")));
        quote.lines.append(line);
    }
    return quote;
}

// Inserts under a new number each time, also for a quote that was loaded; the rows under the
// earlier number are not touched here.
void QuoteStore::Save(Quote& quote, const QString& avdNr, const QDateTime& now)
{
    // Both checks come before the transaction, so a refused quote leaves the database and its own
    // number as they were.
    if (quote.Or_Ku_Id <= 0)
        throw Exception(QStringLiteral("Du må først velge en kunde før du kan lagre"));
    if (quote.lines.isEmpty())
        throw Exception(QStringLiteral("Du kan ikke lagre et tilbud som ikke inneholder noen varer."));
    backOffice_.beginTransaction();
    try {
        // Read before the header is written, so an unknown product stops the save before a number
        // is fetched.
        const QList<Percent> rates = vatRatesOf(quote.lines);
        const qint64 number = insertHeader(quote, avdNr, now);
        insertLines(number, quote.lines, rates);
        backOffice_.commit();
        quote.Or_Id = number;
    } catch (...) {
        // The failure may itself have ended the transaction, and then there is nothing to roll
        // back.
        if (backOffice_.inTransaction())
            backOffice_.rollback();
        // A failed save leaves the quote unnumbered, even if it had a number before.
        quote.Or_Id = Quote::NoNumber;
        throw;
    }
}

// Returns one rate per line in the same order, duplicates included, because insertLines pairs the
// two lists by index. A product the back office does not know raises an exception and so ends the
// whole save.
QList<Percent> QuoteStore::vatRatesOf(const QList<QuoteLine>& lines)
{
    QList<Percent> rates;
    for (const QuoteLine& line : lines) {
        const db::Rows rows = backOffice_.query(
            QStringLiteral(
                "SELECT va_id, mva_sats FROM vare LEFT OUTER JOIN varegruppe ON (va_vg_id = vg_id) "
                "LEFT OUTER JOIN mvakode ON (vg_mva_id = mva_id) WHERE va_id = ?"),
            {line.Ol_Va_Id});
        if (rows.isEmpty())
            throw Exception(QStringLiteral("Varenummer %1 finnes ikke i Lumora").arg(line.Ol_Va_Id));
        rates.append(Percent::fromSqlValue(rows.value(0, QStringLiteral("mva_sats"))));
    }
    return rates;
}

qint64 QuoteStore::insertHeader(const Quote& quote, const QString& avdNr, const QDateTime& now)
{
    // The number is fetched before the insert because the lines need it as their key as well.
    const qint64 number =
        backOffice_.query(QStringLiteral("SELECT GetspId(?) AS or_id"), {QStringLiteral("OR_ID")})
            .first(QStringLiteral("or_id"))
            .toLongLong();
    // Issuer and owner are the department's internal customer; the employee is the back office's
    // credit-sale one or else its lowest active one; currency and rate come with the customer's profile.
    const int inserted = backOffice_.exec(
        QStringLiteral(
            "INSERT INTO ordre (or_id, or_fra_ik_ku_id, or_pi_id, or_ku_id, or_an_id, or_lb_id, or_bb_id, "
            "or_eier_ik_ku_id, or_til_ik_ku_id, or_ordretype, or_ka_id, or_vu_id, or_dato, or_status, "
            "or_fakturanummer, or_fakturadato, or_mvaberegnes, or_mvasats, or_porto, or_vaarref, "
            "or_deresref, "
            "or_forfallsdato, or_prislapp, or_rabatt, or_info, or_vu_kurs, or_levdato, or_antkolli, "
            "or_avrunding, or_antpaller, or_antplastpaller, or_antplastkasser, or_overstyrporto) "
            "SELECT CAST(? AS INTEGER), ik_ku_id, ku_pi_id, ku_id, COALESCE(in_kredittsalg_an_id, "
            "(SELECT MIN(an_id) FROM ansatt WHERE an_aktiv = 1)), ku_lb_id, ku_bb_id, ik_ku_id, NULL, 0, "
            "NULL, "
            "pro_vu_id, %1, 64, NULL, NULL, ku_mvaberegnes, ik_mvasats, 0, NULL, NULL, NULL, 0, 0, NULL, "
            "vu_kurs, NULL, 0, 0, 0, 0, 0, 1 "
            "FROM innstillinger, kunde, internkunde, profil, valuta "
            "WHERE ku_id = ? AND ik_avdelingsnummer = ? AND ku_pro_id = pro_id AND pro_vu_id = vu_id")
            .arg(backOffice_.dialect().dateTimeParameter()),
        {number, now, quote.Or_Ku_Id, avdNr});
    // The insert selects from the customer, department, profile and currency, so a missing match
    // in one of them writes no row and raises no database error. The table innstillinger is joined
    // without a condition: each row in it would give one order, so it has to hold exactly one.
    if (inserted == 0)
        throw Exception(
            QStringLiteral("Tilbudet ble ikke lagret: kunden mangler i Lumora for denne avdelingen"));
    return number;
}

void QuoteStore::insertLines(qint64 Or_Id, const QList<QuoteLine>& lines, const QList<Percent>& rates)
{
    // Clears anything already stored under this number, so the order ends up with these lines
    // only.
    backOffice_.exec(QStringLiteral("DELETE FROM ordrelinje WHERE ol_or_id = ?"), {Or_Id});
    for (int i = 0; i < lines.size(); ++i) {
        // Name, quantity, price and discount come from the quote; cost price and VAT rate come
        // from the back office. With a rate of 25 %, a price of 100.00 is stored as 80.00. The
        // header must already exist, since the line is selected from ordre.
        const QuoteLine& line = lines.at(i);
        // A product without group or VAT code gives no line, as the back office has no rate for it.
        backOffice_.exec(
            QStringLiteral(
                "INSERT INTO ordrelinje (ol_or_id, ol_va_id, ol_navn, ol_bestilt, ol_levert, ol_pris, "
                "ol_rabatt, ol_kostpris, ol_status, ol_mvaberegnes, ol_utskrift, ol_mvasats) "
                "SELECT or_id, va_id, CAST(? AS varchar(50)), CAST(? AS numeric(18,4)), 0, "
                "CAST(? AS numeric(18,4)), CAST(? AS numeric(18,4)), va_kostpris, 0, or_mvaberegnes, 0, "
                "mva_sats "
                "FROM ordre, vare JOIN varegruppe ON (va_vg_id = vg_id) "
                "JOIN mvakode ON (vg_mva_id = mva_id) WHERE or_id = ? AND va_id = ?"),
            {line.Va_Navn, line.Ol_Bestilt.toSqlValue(),
             QuoteLine::withoutVat(line.Ol_Pris, rates.at(i)).toSqlValue(), line.Ol_Rabatt.toSqlValue(),
             Or_Id, line.Ol_Va_Id});
    }
}

void QuoteStore::Delete(qint64 Or_Id)
{
    backOffice_.beginTransaction();
    try {
        // The lines go before the header, so no line is left pointing to an order that is gone. A
        // number that does not exist deletes nothing and is not reported.
        backOffice_.exec(QStringLiteral("DELETE FROM ordrelinje WHERE ol_or_id = ?"), {Or_Id});
        backOffice_.exec(QStringLiteral("DELETE FROM ordre WHERE or_id = ?"), {Or_Id});
        backOffice_.commit();
    } catch (...) {
        if (backOffice_.inTransaction())
            backOffice_.rollback();
        // Passed on after the rollback, so the caller learns that the quote is still there.
        throw;
    }
}
