/*
 * Writes a finished receipt to the shop database in one transaction, signed and linked to the
 * till's signature chain. The save draws two journal numbers, locks the chain, signs the totals
 * and then collects the statements for head, lines, coupons, returns and payments in a batch,
 * which is run and committed together with the journal events. The batches are members, so that a
 * failed save can write their text to a recovery file before it rolls back and gives the numbers
 * back. A later save of the same receipt that succeeds removes those files.
 */
#include "sales/OrderSaver.h"

#include "fiscal/ReceiptSignature.h"
#include "frame/db/Connection.h"
#include "frame/db/MemTable.h"
#include "frame/db/NumberSeries.h"
#include "frame/Exception.h"
#include "frame/PrivateFile.h"
#include "frame/Prompter.h"
#include "sales/ReceiptTables.h"
#include "sales/SaleServices.h"
#include "sales/SignatureChain.h"
#include "sales/VoucherKey.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int ltOrderSaved = 6;
constexpr int ltReceipt = 23;
const QString kJournalSeries = QStringLiteral("LO_ID");

using db::MemTable;

// Reads by row number, so the helpers built on it work on const tables and leave the cursor where
// it is.
QVariant cell(const MemTable& table, int row, const QString& field)
{
    return table.valueAt(row, table.fieldIndex(field));
}

QString trimmedText(const MemTable& table, int row, const QString& field)
{
    return cell(table, row, field).toString().trimmed();
}

// Null when the field is null.
QVariant textOrNull(const MemTable& table, int row, const QString& field)
{
    const QVariant value = cell(table, row, field);
    return value.isNull() ? QVariant() : QVariant(value.toString());
}

// Null when the field is null or blank.
QVariant textOrNullWhenBlank(const MemTable& table, int row, const QString& field)
{
    const QString text = trimmedText(table, row, field);
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A null field converts to false and is stored as 0, so these columns do not receive null.
QVariant flag(const MemTable& table, int row, const QString& field)
{
    return cell(table, row, field).toBool() ? 1 : 0;
}

QVariant integerOrNull(const MemTable& table, int row, const QString& field)
{
    const QVariant value = cell(table, row, field);
    return value.isNull() ? QVariant() : QVariant(value.toLongLong());
}

QVariant valueOrNull(const MemTable& table, int row, const QString& field)
{
    return cell(table, row, field);
}

// Integer division drops a fraction: 2.5 pieces are 2500 thousandths and give 2.
qint64 wholeUnits(const QVariant& quantity)
{
    return quantity.value<Quantity>().thousandths() / Quantity::ThousandthsPerUnit;
}

// Draws the save's two journal numbers before its transaction, so the journal's series is not held while
// the receipt is written, then begins the transaction and locks the till's chain. journalId is the first
// number as soon as it is known, also when the beginning fails, so the failed save gives them back.
SignatureChain::Link beginSaveWithJournalNumbers(db::Connection& connection, SignatureChain& chain,
                                                 qint64& journalId)
{
    db::NumberSeries journal(connection);
    // Other engines draw the two numbers in a call of their own first. The id is then already set
    // if the locking throws.
    if (connection.engine() != db::Engine::PostgreSQL) {
        journalId = journal.DrawAhead(kJournalSeries, 2);
        return chain.beginAndLockNextLink();
    }
    // The draw is a short transaction of its own, travelling just ahead of the beginning.
    QList<db::StatementOutcome> drawn;
    SignatureChain::Link link;
    try {
        link = chain.beginAndLockNextLink({journal.drawAheadStatement(kJournalSeries, 2)}, &drawn);
    } catch (...) {
        // The draw may have succeeded although the beginning failed. Its rows tell: if there are
        // any, the caller learns the first number before the error goes on, and otherwise the id
        // stays 0 and nothing is given back.
        if (!drawn.isEmpty() && !drawn.first().rows.isEmpty())
            journalId = db::NumberSeries::drawnAhead(drawn.first().rows, kJournalSeries);
        throw;
    }
    journalId = db::NumberSeries::drawnAhead(drawn.value(0).rows, kJournalSeries);
    return link;
}

} // namespace

// The signing key is built from the stored settings, not from the parameter, which has been moved
// from by then. Members are initialised in the order of their declaration, so settings_ has to be
// declared before signingKey_.
OrderSaver::OrderSaver(db::Connection& connection, IReceiptNumberSeries& numbers, Prompter& prompter,
                       SaveOrderSettings settings)
    : connection_(connection)
    , numbers_(numbers)
    , prompter_(prompter)
    , settings_(std::move(settings))
    , signingKey_(settings_.signingKeyFile)
{}

// Returns true once the receipt is committed, and false after an std::exception, which fail() has
// then handled. The order of the steps matters: the chain is locked before the previous signature
// is used, the signature is on the head before the statements are built, and the journal events go
// with the last batch because that call also commits.
bool OrderSaver::SaveOrder(ReceiptTables& tables, const QString& FAn_Id, bool ShowErrors)
{
    MemTable& h = tables.memOrdre;
    const qint64 orId = h.asInteger(QStringLiteral("Or_Id"));
    // Left over statements of an earlier save would otherwise be run again, or end up in this
    // receipt's recovery file.
    batch_.clear();
    signatureBatch_.clear();
    // Zero means that no numbers have been drawn; fail() gives numbers back for other values.
    qint64 journalId = 0;
    try {
        SignatureChain chain(connection_, ReceiptSignature::GetCashRegisterId(settings_.departmentNumber,
                                                                              settings_.tillNumber));
        // From here the till's chain is locked, so the previous signature in the link stays the
        // latest one until this save commits or rolls back.
        const SignatureChain::Link link = beginSaveWithJournalNumbers(connection_, chain, journalId);
        const QDateTime time = h.asDateTime(QStringLiteral("Or_Tidspunkt"));
        const Money inkl = h.asMoney(QStringLiteral("Or_TotalInklMva"));
        const Money eks = h.asMoney(QStringLiteral("Or_TotalEksMva"));
        // The previous signature is part of the signed text, which ties this receipt to the one
        // before it in the chain.
        const QString text = ReceiptSignature::SignatureText(link.previousSignature, time, orId, inkl, eks);
        const QString signature = signingKey_.sign(text);
        if (!h.editing())
            h.edit();
        // addHeader reads the signature from this field, so it has to be set before the batch is
        // built.
        h.setValue(QStringLiteral("Or_Digital_Signatur"), signature);

        buildBatch(tables, FAn_Id);
        // Lets the owner of the saver add statements that succeed or fail together with the
        // receipt. They come after the receipt's own rows and can refer to them.
        if (AddToSave)
            AddToSave(batch_);
        // The link records the date, time and totals taken from the same variables that were
        // signed above; reading them anew could give a link that does not match its signature.
        chain.addLink(batch_, link, orId, ReceiptSignature::SignedDate(time),
                      ReceiptSignature::SignedTime(time), ReceiptSignature::FormatSaftAmount(inkl),
                      ReceiptSignature::FormatSaftAmount(eks));
        // The journal's events and the commit travel with the last statements of the receipt.
        const QList<db::GroupedStatement> journal = journalEvents(FAn_Id, orId, journalId);
        SaveOrderBatch signatures = paymentSignatures(tables);
        // Signatures select from the payments, so the receipt's batch must have run before theirs.
        // The commit belongs to whichever batch is last: without signatures that is the receipt's
        // own.
        if (signatures.statements().isEmpty()) {
            batch_.runAndCommit(connection_, journal);
        } else {
            batch_.run(connection_);
            // Moved to the member before it runs, so that fail() can write these statements out as
            // well.
            signatureBatch_ = std::move(signatures);
            signatureBatch_.runAndCommit(connection_, journal);
        }
    } catch (const std::exception& e) {
        // The user is shown the exception's own message, while the log gets the database's text
        // when the error came from there. For other errors the two are the same.
        const Exception* known = dynamic_cast<const Exception*>(&e);
        const QString shown = known ? known->message() : QString::fromUtf8(e.what());
        const auto* database = dynamic_cast<const db::DatabaseError*>(&e);
        fail(tables, orId, shown, database ? database->databaseText() : shown, ShowErrors, journalId);
        return false;
    }
    // The receipt is committed by now, and this part stands outside the try block, so that an
    // error here is not handled as a failed save.
    if (!h.editing())
        h.edit();
    h.setValue(QStringLiteral("Or_IsCommited"), true);
    removeRecoveryFiles(orId);
    return true;
}

// The order follows what the statements look up: lines and payments refer to the order, the coupon
// links test that their order line exists, and the click and collect links select from the order.
void OrderSaver::buildBatch(ReceiptTables& tables, const QString& FAn_Id)
{
    addHeader(tables, FAn_Id);
    addLines(tables);
    addCoupons(tables);
    addReturnAndClickAndCollect(tables);
    GeneratePaymentSaveSQL(tables, FAn_Id);
}

// Adds the customer if needed, then the order, its reasons and its VAT rows. The order is selected
// from the customer's row and the rest depends on the order, so the statements must keep this
// sequence.
void OrderSaver::addHeader(ReceiptTables& tables, const QString& FAn_Id)
{
    const MemTable& h = tables.memOrdre;
    const int r = h.recNo();
    const qint64 orId = h.asInteger(QStringLiteral("Or_Id"));
    const qint64 kuId = h.asInteger(QStringLiteral("Or_Ku_Id"));
    // A customer not yet in the database is created with id and name. Without the row the next
    // statement would select nothing and insert no order; an existing customer is left unchanged.
    batch_.add(
        QStringLiteral("INSERT INTO Kunde (Ku_Id, Ku_Navn) SELECT CAST(? AS INTEGER), CAST(? AS varchar(50)) "
                       "WHERE NOT EXISTS ( SELECT 1 FROM Kunde WHERE Ku_Id=?)"),
        {kuId, h.asString(QStringLiteral("Or_Ku_Navn")).trimmed(), kuId});

    QVariant statisticsClerk;
    const QString returnClerk = h.asString(QStringLiteral("Or_Retur_An_Id")).trimmed();
    // A clerk id that is unknown in ANSATT is stored as null instead of being passed on to the
    // order.
    if (!returnClerk.isEmpty() &&
        !connection_.query(QStringLiteral("SELECT 1 FROM ANSATT WHERE AN_ID = ?"), {returnClerk}).isEmpty())
        statisticsClerk = returnClerk;
    const QString dateTime = connection_.dialect().dateTimeType();
    const QString text = QStringLiteral("CAST(? AS varchar(512))");
    // The parameters must follow the placeholders from left to right. The discount card is
    // therefore second to last, as its placeholder stands in the join after the select list, and
    // the customer id is last. The left join keeps the order when the card is blank or unknown and
    // stores null for it. The start time comes from the receipt, the finishing time from the
    // database's clock.
    batch_.add(QStringLiteral(
                   "INSERT INTO ordre (OR_ID, OR_KU_ID, OR_AN_ID, OR_TIDSPUNKT, OR_TIDSPUNKTFERDIG, "
                   "OR_STATUS, OR_REKVISISJONSNUMMER, OR_RA_ID, OR_RABATT_AN_ID, OR_POSTNR, OR_TELEFON, "
                   "OR_REKV_ID, OR_FORDELSKORT1, OR_EPOST, OR_DIGITAL_SIGNATUR, OR_NIU_CUSTOMERQRCODE, "
                   "OR_NIU_COUPONCODE, OR_STATISTIKK_AN_ID, OR_LUMORA_OR_ID, OR_EAN13, "
                   "OR_SE_TAX_CONTROL_CODE, OR_SE_TAX_UNIT_ID, OR_REKVISISJONSNAVN, OR_ENKEL_INNLOGGING) "
                   "SELECT CAST(? AS INTEGER), ku_id, %1, CAST(? AS %2), %3, CAST(? AS INTEGER), %1, ra_id, "
                   "%1, %1, %1, CAST(? AS INTEGER), %1, %1, %1, %1, %1, %1, CAST(? AS INTEGER), %1, %1, %1, "
                   "%1, CAST(? AS smallint) FROM kunde LEFT OUTER JOIN rabattkort ON (ra_id=%1) "
                   "WHERE ku_id=?")
                   .arg(text, dateTime, connection_.dialect().now()),
               {orId,
                FAn_Id,
                h.asDateTime(QStringLiteral("Or_Tidspunkt")),
                h.asInteger(QStringLiteral("Or_Status")),
                textOrNull(h, r, QStringLiteral("Or_Rekvisisjonsnummer")),
                textOrNullWhenBlank(h, r, QStringLiteral("Or_Rabatt_An_Id")),
                textOrNull(h, r, QStringLiteral("Or_Postnr")),
                textOrNull(h, r, QStringLiteral("Or_Telefon")),
                integerOrNull(h, r, QStringLiteral("Or_Rekv_Id")),
                textOrNull(h, r, QStringLiteral("Or_Fordelskort1")),
                h.isNull(QStringLiteral("Or_Epost"))
                    ? QVariant()
                    : QVariant(trimmedText(h, r, QStringLiteral("Or_Epost"))),
                h.asString(QStringLiteral("Or_Digital_Signatur")),
                textOrNullWhenBlank(h, r, QStringLiteral("Or_Niu_CustomerQrCode")),
                textOrNullWhenBlank(h, r, QStringLiteral("Or_Niu_CouponCode")),
                statisticsClerk,
                integerOrNull(h, r, QStringLiteral("Or_Lumora_Or_Id")),
                textOrNullWhenBlank(h, r, QStringLiteral("Or_EAN13")),
                textOrNull(h, r, QStringLiteral("Or_Se_Tax_Control_Code")),
                textOrNull(h, r, QStringLiteral("Or_Se_Tax_Unit_Id")),
                textOrNull(h, r, QStringLiteral("Or_Rekvisisjonsnavn")),
                h.asBoolean(QStringLiteral("Or_Enkel_Paalogging")) ? 1 : 0,
                textOrNullWhenBlank(h, r, QStringLiteral("Or_Ra_Id")),
                kuId},
               QStringLiteral("Klarte ikke å legge inn ordre %1 i ordre tabellen").arg(orId));

    const MemTable& reasons = tables.memOrdreGrunn;
    // Selecting from Grunn means that a reason the database does not know adds no row, rather than
    // a reference to nothing.
    for (int row = 0; row < reasons.recordCount(); ++row)
        batch_.add(
            QStringLiteral("INSERT INTO ordregrunn (OG_GR_ID,OG_OR_ID) SELECT gr_id, CAST(? AS INTEGER) "
                           "FROM Grunn WHERE Gr_Id=? AND EXISTS ( SELECT 1 FROM ORDRE WHERE OR_ID=?)"),
            {orId, integerOrNull(reasons, row, QStringLiteral("Og_Gr_Id")), orId});
    // The summary keeps its VAT unrounded; both engines store the four decimals of the columns.
    const MemTable& vat = tables.memMoms;
    const auto amount = [&vat](int row, const QString& field) {
        return cell(vat, row, field).value<Money>().toSqlValue();
    };
    for (int row = 0; row < vat.recordCount(); ++row)
        batch_.add(
            QStringLiteral("INSERT INTO ORDRE_MVA_SATS (ORMS_OR_ID, ORMS_GRUNNLAG, ORMS_SATS, ORMS_BELOP) "
                           "SELECT Or_Id, CAST(? AS numeric(18,4)), CAST(? AS numeric(18,4)), "
                           "CAST(? AS numeric(18,4)) FROM Ordre WHERE Or_Id=?"),
            {amount(row, QStringLiteral("Grunnlag")), cell(vat, row, QStringLiteral("Sats")),
             amount(row, QStringLiteral("Belop")), orId});
}

// Writes two rows for a receipt line, the line itself and its text, both under the same Ol_Id.
// Deleted lines are written too, with their flag set. The head's Or_Lumora_Or_Id is copied to the
// lines, or null when the head has none.
void OrderSaver::addLines(ReceiptTables& tables)
{
    const MemTable& h = tables.memOrdre;
    const qint64 orId = h.asInteger(QStringLiteral("Or_Id"));
    const QVariant lumoraOrId = integerOrNull(h, h.recNo(), QStringLiteral("Or_Lumora_Or_Id"));
    const MemTable& lines = tables.memOrdrelinje;
    for (int row = 0; row < lines.recordCount(); ++row) {
        const qint64 olId = cell(lines, row, QStringLiteral("Ol_Id")).toLongLong();
        // A missing discount is stored as zero percent, unlike the cost price and current price,
        // which keep their null.
        const QVariant discount = cell(lines, row, QStringLiteral("Ol_Rabatt"));
        batch_.addRow(
            QStringLiteral(
                "INSERT INTO ordrelinje (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, OL_RABATT, "
                "OL_SALGSPRIS, OL_MVASATS, OL_SLETTET, OL_MERSALG, OL_STATUS, OL_KOSTPRIS, "
                "OL_LUMORA_OR_ID, OL_LUMORA_KU_ID, OL_VISNINGSVARE, OL_KORREKSJON, OL_GJELDENDEPRIS) "
                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {olId, orId, cell(lines, row, QStringLiteral("Ol_Va_Id")).toString(),
             cell(lines, row, QStringLiteral("Ol_Antall")),
             discount.isNull() ? QVariant::fromValue(Percent()) : discount,
             cell(lines, row, QStringLiteral("Ol_Salgspris")), cell(lines, row, QStringLiteral("Ol_Mvasats")),
             flag(lines, row, QStringLiteral("Ol_Deleted")), flag(lines, row, QStringLiteral("Ol_Mersalg")),
             integerOrNull(lines, row, QStringLiteral("Ol_Status")),
             valueOrNull(lines, row, QStringLiteral("Ol_Kostpris")), lumoraOrId,
             integerOrNull(lines, row, QStringLiteral("Ol_Lumora_Ku_Id")),
             flag(lines, row, QStringLiteral("Ol_Visningsvare")),
             flag(lines, row, QStringLiteral("Ol_Korreksjon")),
             valueOrNull(lines, row, QStringLiteral("Ol_GjeldendePris"))});
        // The name and the extra receipt lines share one text: "Kaffe" and "Stor kopp" become two
        // lines with a line break between them. If one is blank the other stands alone, without a
        // break.
        QString lineText = trimmedText(lines, row, QStringLiteral("Ol_Navn"));
        const QString extra = trimmedText(lines, row, QStringLiteral("Ol_EkstraBongLinjer"));
        if (!extra.isEmpty())
            lineText += (lineText.isEmpty() ? QString() : QStringLiteral("\n")) + extra;
        batch_.addRow(QStringLiteral("INSERT INTO ordrelinjetekst (OLT_OL_ID,OLT_NAVN) VALUES (?,?)"),
                      {olId, lineText});
    }
    // Added after the loop because the statement tests that the order line exists.
    const MemTable& reasons = tables.memOrdrelinjeGrunn;
    for (int row = 0; row < reasons.recordCount(); ++row) {
        const QVariant olId = integerOrNull(reasons, row, QStringLiteral("Olg_Ol_Id"));
        batch_.add(QStringLiteral(
                       "INSERT INTO ordrelinjegrunn (OLG_GR_ID,OLG_OL_ID) SELECT gr_id, CAST(? AS INTEGER) "
                       "FROM Grunn WHERE Gr_Id=? AND EXISTS ( SELECT 1 FROM ORDRELINJE WHERE OL_ID=? )"),
                   {olId, integerOrNull(reasons, row, QStringLiteral("Olg_Gr_Id")), olId});
    }
}

// Works in two passes. The first registers the coupons and counts their use, and runs only for a
// receipt with status 0; the second links coupons to order lines whatever the status. The link
// tests that the coupon exists, so the first pass has to come before it.
void OrderSaver::addCoupons(ReceiptTables& tables)
{
    const MemTable& coupons = tables.memKupong;
    const MemTable& uses = tables.memKupongGruppe;
    const QString now = connection_.dialect().now();
    if (coupons.active() && !coupons.isEmpty() &&
        tables.memOrdre.asInteger(QStringLiteral("Or_Status")) == 0) {
        for (int row = 0; row < coupons.recordCount(); ++row) {
            const QString id = trimmedText(coupons, row, QStringLiteral("Id"));
            // Finds the first use of this coupon on the receipt. A coupon with a blank id, or one
            // that no line uses, is skipped and leaves the database as it was.
            int use = -1;
            for (int u = 0; id.size() && u < uses.recordCount() && use < 0; ++u)
                if (cell(uses, u, QStringLiteral("KupongId")).toString() ==
                    cell(coupons, row, QStringLiteral("Id")).toString())
                    use = u;
            if (use < 0)
                continue;
            const QString rawId = cell(coupons, row, QStringLiteral("Id")).toString();
            const qint64 allowed = wholeUnits(cell(coupons, row, QStringLiteral("Pr_OpprAntall")));
            const qint64 left = wholeUnits(cell(coupons, row, QStringLiteral("Pr_Antall")));
            // A coupon seen for the first time is stored with a used count of zero, and the update
            // below adds the use. With 3 allowed and 1 left, a new coupon ends at 2 used, while
            // one already stored has 2 added to its count.
            batch_.add(QStringLiteral(
                           "INSERT INTO KUPONG ( KUP_ID, KUP_PR_ID, KUP_AKTIVERT, KUP_OPPR_ANTALL, "
                           "KUP_BRUKT_ANTALL, KUP_RA_ID ) SELECT CAST(? AS varchar(64)), PR_ID, 1, "
                           "CAST(? AS INTEGER), 0, CAST(? AS varchar(20)) FROM Pristilbud WHERE Pr_Id=? AND "
                           "NOT EXISTS ( SELECT 1 FROM Kupong WHERE Kup_Id=? )"),
                       {rawId, allowed, textOrNull(coupons, row, QStringLiteral("Kup_Ra_Id")),
                        integerOrNull(coupons, row, QStringLiteral("Pr_Id")), rawId});
            // The time of redemption is set from the database's clock, or cleared to null when the
            // use is not marked as redeemed.
            const bool redeemed = cell(uses, use, QStringLiteral("Redeemed")).toBool();
            batch_.add(QStringLiteral(
                           "UPDATE Kupong SET KUP_BRUKT_ANTALL = KUP_BRUKT_ANTALL + ?, KUP_MERKET_BRUKT=%1 "
                           "WHERE Kup_Id=?")
                           .arg(redeemed ? now : QStringLiteral("NULL")),
                       {allowed - left, rawId});
        }
    }
    if (uses.active() && !uses.isEmpty()) {
        for (int u = 0; u < uses.recordCount(); ++u) {
            const QVariant olId = cell(uses, u, QStringLiteral("Ol_Id"));
            const QString kupId = cell(uses, u, QStringLiteral("KupongId")).toString();
            // A use without an order line or a coupon id has nothing to link.
            if (olId.isNull() || kupId.trimmed().isEmpty())
                continue;
            // The pair is inserted once even if the table holds it twice, and only when both the
            // coupon and the line are in the database.
            batch_.add(QStringLiteral(
                           "INSERT INTO KUPONGORDRELINJE (KOL_OL_ID, KOL_KUP_ID) SELECT CAST(? AS INTEGER), "
                           "CAST(? AS varchar(64)) WHERE EXISTS ( SELECT 1 FROM Kupong, Ordrelinje WHERE "
                           "Kup_Id=? AND Ol_Id=?) AND NOT EXISTS ( SELECT 1 FROM KUPONGORDRELINJE WHERE "
                           "KOL_OL_ID = ? AND KOL_KUP_ID = ? )"),
                       {olId.toLongLong(), kupId, kupId, olId.toLongLong(), olId.toLongLong(), kupId});
        }
    }
}

// Adds the reference to the returned receipt and the links to collected back-office orders. Both
// draw their own ids from the number series while the batch is being built, before its statements
// are run.
void OrderSaver::addReturnAndClickAndCollect(ReceiptTables& tables)
{
    const MemTable& h = tables.memOrdre;
    const qint64 orId = h.asInteger(QStringLiteral("Or_Id"));
    // The original receipt is identified by number, department and till together, so with one of
    // them missing no return row is written.
    if (!h.isNull(QStringLiteral("Or_Retur_Or_Id")) && !h.isNull(QStringLiteral("Or_Retur_AvdNr")) &&
        !h.isNull(QStringLiteral("Or_Retur_Kassenr")))
        batch_.add(
            QStringLiteral("INSERT INTO OrdreRetur (ORE_ID, ORE_OR_ID, ORE_RETUR_OR_ID, ORE_RETUR_AVDNR, "
                           "ORE_RETUR_KASSENR) SELECT CAST(? AS INTEGER), OR_ID, CAST(? AS INTEGER), "
                           "CAST(? AS varchar(20)), CAST(? AS varchar(20)) FROM ORDRE WHERE OR_ID=?"),
            {numbers_.GetID(QStringLiteral("ORE_ID")), h.asInteger(QStringLiteral("Or_Retur_Or_Id")),
             h.asString(QStringLiteral("Or_Retur_AvdNr")).trimmed(),
             h.asString(QStringLiteral("Or_Retur_Kassenr")).trimmed(), orId});
    const QString ids = h.asString(QStringLiteral("Or_ClickAndCollectOrderIds")).trimmed();
    // Besides an empty list, status 1 also ends the method here: such a receipt does not mark
    // orders as collected.
    if (h.isNull(QStringLiteral("Or_ClickAndCollectOrderIds")) || ids.isEmpty() ||
        h.asInteger(QStringLiteral("Or_Status")) == 1)
        return;
    // The list is separated by commas and blanks around a number are allowed: "101, 102" gives two
    // links of type KLIKK_HENT_HENTET.
    for (const QString& entry : ids.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 lumoraOrId = entry.trimmed().toLongLong(&ok);
        if (!ok) {
            log(QStringLiteral("GenerateClickAndCollectSaveSQL %1").arg(entry));
            return;
        }
        batch_.add(QStringLiteral(
                       "INSERT INTO ORDRE_LUMORA_KOBLING (OAKO_ID, OAKO_OR_ID, OAKO_LUMORA_OR_ID, OAKO_TYPE) "
                       "SELECT CAST(? AS INTEGER), OR_ID, CAST(? AS INTEGER), CAST(? AS varchar(20)) "
                       "FROM Ordre WHERE Or_Id=?"),
                   {numbers_.GetID(QStringLiteral("OAKO_ID")), lumoraOrId,
                    QStringLiteral("KLIKK_HENT_HENTET"), orId});
    }
}

// Adds the payment row first and then the rows that depend on it: the voucher's redemption, the
// details of the payment form and the bank data. They carry the payment's Bt_Id, so they must stay
// behind it in the batch.
void OrderSaver::GeneratePaymentSaveSQL(ReceiptTables& tables, const QString& FAn_Id)
{
    const MemTable& p = tables.memBetalingTransaksjon;
    const qint64 orId = tables.memOrdre.asInteger(QStringLiteral("Or_Id"));
    for (int row = 0; row < p.recordCount(); ++row) {
        // A payment of zero is left out entirely, together with its detail rows, which would
        // otherwise refer to a payment that is not there.
        const Money amount = cell(p, row, QStringLiteral("Belop")).value<Money>();
        if (amount.isZero())
            continue;
        const qint64 btId = cell(p, row, QStringLiteral("Bt_Id")).toLongLong();
        const qint64 bfId = cell(p, row, QStringLiteral("Bf_Id")).toLongLong();
        batch_.addRow(
            QStringLiteral("INSERT INTO BETALING (BT_ID,BT_BF_ID,BT_OR_ID,BT_BELOP, BT_VU_ID,BT_VU_KURS, "
                           "BT_INFO1, BT_EKSTERNT_GAVEKORT_NR) VALUES (?,?,?,?,?,?,?,?)"),
            {btId, bfId, orId, QVariant::fromValue(amount), cell(p, row, QStringLiteral("Vu_Id")).toString(),
             cell(p, row, QStringLiteral("Kurs")), textOrNull(p, row, QStringLiteral("Bf_Info1")),
             textOrNull(p, row, QStringLiteral("BT_EKSTERNT_GAVEKORT_NR"))});
        // Payments that are no voucher have no key. For the others the key supplies table, column
        // prefix and condition. Its parameters come last because the condition ends the statement,
        // after the placeholders for payment and clerk.
        if (const std::optional<VoucherKey> key = VoucherKey::ofPayment(p, row)) {
            // A voucher redeemed meanwhile (a parked sale, another till) must not pay twice.
            batch_.add(QStringLiteral("UPDATE %1 SET %2_BT_ID=?, %2_BET_AVDNR=(SELECT MIN(IN_AVDNR) FROM "
                                      "INNSTILLINGER), %2_BET_KASSENR=(SELECT MIN(IN_KASSENR) FROM "
                                      "INNSTILLINGER), %2_BET_AN_ID=?, %2_SYNKTIDSPUNKT=NULL WHERE %3")
                           .arg(key->table, key->prefix, key->condition),
                       QVariantList{btId, FAn_Id} + key->params,
                       QStringLiteral("Du kan ikke benytte samme gavekort/tilgodelapp flere ganger"));
        }
        if (bfId == 19)
            batch_.addRow(
                QStringLiteral(
                    "INSERT INTO VIPPSBETALING (VIB_BT_ID, VIB_REFERANSE, VIB_ORDRENUMMER) VALUES (?,?,?)"),
                {btId, trimmedText(p, row, QStringLiteral("VippsReferanse")),
                 trimmedText(p, row, QStringLiteral("VippsOrdrenummer"))});
        if (bfId == 21)
            batch_.addRow(
                QStringLiteral("INSERT INTO KLARNABETALING (KLB_BT_ID, KLB_ORDRENUMMER) VALUES (?,?)"),
                {btId, trimmedText(p, row, QStringLiteral("KlarnaOrdrenummer"))});
        if (bfId == 22)
            batch_.addRow(
                QStringLiteral(
                    "INSERT INTO SWISHBETALING (SWB_BT_ID, SWB_BETALINGSREFERANSE, SWB_ORDRENUMMER) "
                    "VALUES (?,?,?)"),
                {btId, trimmedText(p, row, QStringLiteral("SwishBetalingsreferanse")),
                 trimmedText(p, row, QStringLiteral("SwishOrdrenummer"))});
        // A payout row needs both this payment form and the setting; with the setting off, the
        // payment is saved without one.
        if (bfId == 13 && settings_.enableAutomaticReimbursement) {
            const QString address = trimmedText(p, row, QStringLiteral("UtbetalingAdresse"));
            const QString address2 = trimmedText(p, row, QStringLiteral("UtbetalingAdresse2"));
            QVariant fullAddress;
            // Both address parts go into one column, separated by a carriage return: "Storgata 1"
            // and "Oppgang B" become one text. If the second is blank there is no separator, and
            // if both are blank the column is null.
            if (!address.isEmpty() || !address2.isEmpty())
                fullAddress =
                    cell(p, row, QStringLiteral("UtbetalingAdresse")).toString() +
                    (address2.isEmpty() ? QString()
                                        : QStringLiteral("\r") +
                                              cell(p, row, QStringLiteral("UtbetalingAdresse2")).toString());
            batch_.addRow(
                QStringLiteral("INSERT INTO UTBETALING (UB_BT_ID, UB_NAVN, UB_KONTO, UB_TELEFON, UB_EPOST, "
                               "UB_ADRESSE) VALUES (?,?,?,?,?,?)"),
                {btId, textOrNullWhenBlank(p, row, QStringLiteral("UtbetalingNavn")),
                 textOrNullWhenBlank(p, row, QStringLiteral("UtbetalingKonto")),
                 textOrNullWhenBlank(p, row, QStringLiteral("UtbetalingTelefon")),
                 textOrNullWhenBlank(p, row, QStringLiteral("UtbetalingEpost")), fullAddress});
        }
        // The presence of BBI_ID decides whether bank data is stored. One column is a fixed NULL
        // in the statement, so there are eight parameters for nine columns.
        if (!cell(p, row, QStringLiteral("BBI_ID")).isNull())
            batch_.addRow(
                QStringLiteral(
                    "INSERT INTO BETALINGBANKINFO (BBI_ID,BBI_BT_ID,BBI_KO_ID,BBI_KORTDATA,"
                    "BBI_TIDSSTEMPEL,BBI_LOJALITETSINFO,BBI_AVSTEM_SESJONSNUMMER,BBI_TRANID, BBI_AUTH) "
                    "VALUES (?,?,?,?,?,?,NULL,?,?)"),
                {cell(p, row, QStringLiteral("BBI_ID")).toLongLong(), btId,
                 integerOrNull(p, row, QStringLiteral("BBI_KO_ID")),
                 trimmedText(p, row, QStringLiteral("BBI_KORTDATA")),
                 trimmedText(p, row, QStringLiteral("BBI_TIDSSTEMPEL")),
                 trimmedText(p, row, QStringLiteral("BBI_LOJALITETSINFO")),
                 textOrNullWhenBlank(p, row, QStringLiteral("BBI_TRANID")),
                 textOrNullWhenBlank(p, row, QStringLiteral("BBI_AUTH"))});
    }
}

// Builds a batch of its own instead of adding to batch_, since SaveOrder runs it after the
// payments. A closed signature table gives an empty batch, and SaveOrder then commits with the
// receipt's batch.
SaveOrderBatch OrderSaver::paymentSignatures(ReceiptTables& tables) const
{
    SaveOrderBatch signatures;
    const MemTable& s = tables.memSignatur;
    if (!s.active())
        return signatures;
    for (int row = 0; row < s.recordCount(); ++row) {
        const qint64 type = cell(s, row, QStringLiteral("SIT_ID")).toLongLong();
        // Signatures of other types are not tied to a payment here.
        if (type != 3 && type != 8 && type != 9)
            continue;
        const qint64 btId = cell(s, row, QStringLiteral("BT_ID")).toLongLong();
        const qint64 siId = cell(s, row, QStringLiteral("SI_ID")).toLongLong();
        // Selecting from BETALING drops a signature whose payment was not saved, for example one
        // with a zero amount. The second test keeps the same signature from being linked twice.
        signatures.add(
            QStringLiteral("INSERT INTO BETALINGSIGNATUR (BTSI_BT_ID, BTSI_SI_ID, BTSI_SIT_ID) SELECT "
                           "BT_ID, CAST(? AS INTEGER), CAST(? AS INTEGER) FROM BETALING WHERE BT_ID=? AND "
                           "NOT EXISTS ( SELECT 1 FROM BETALINGSIGNATUR WHERE BTSI_BT_ID=BT_ID AND "
                           "BTSI_SI_ID=? AND BTSI_SIT_ID=?)"),
            {siId, type, btId, siId, type});
    }
    return signatures;
}

// Makes the two journal rows from the numbers drawn earlier. With 500 as the first, row 500 has
// type 23 and names the order in its remark, and row 501 has type 6 and carries the order's id in
// LO_OR_ID. Using more than two rows would need a larger draw and an equally larger return in
// fail().
QList<db::GroupedStatement> OrderSaver::journalEvents(const QString& FAn_Id, qint64 orId,
                                                      qint64 firstId) const
{
    // Both in one statement, in the order of their numbers.
    const QString row = QStringLiteral("(?, ?, ?, %1, ?, ?)").arg(connection_.dialect().now());
    return {{QStringLiteral("INSERT INTO LOGG (LO_ID, LO_AN_ID, LO_LT_ID, LO_TIDSPUNKT, LO_MERKNADER, "
                            "LO_OR_ID) VALUES %1, %1")
                 .arg(row),
             {firstId, FAn_Id, ltReceipt, QStringLiteral("Ordre %1").arg(orId), QVariant(), firstId + 1,
              FAn_Id, ltOrderSaved, QVariant(), orId}}};
}

// Cleans up after a failed save. The statements are written to disk first, so they are kept even
// if the rollback fails. Then the transaction is undone and the journal numbers are returned. With
// ShowErrors set, the user is told and the receipt's tables are written out as text too.
void OrderSaver::fail(ReceiptTables& tables, qint64 orId, const QString& error, const QString& databaseText,
                      bool ShowErrors, qint64 journalId)
{
    QDir().mkpath(settings_.recoveryFolder);
    // Narrows the folder to its owner, as the files hold customer and payment data in plain text.
    QFile::setPermissions(settings_.recoveryFolder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    PrivateFile::write(recoveryFile(orId, QStringLiteral("sql")),
                       (batch_.literalText() + signatureBatch_.literalText()).toUtf8());
    log(databaseText);
    try {
        // The error may have come before the transaction began, hence the test. The rollback goes
        // first, because numbers given back inside the failed transaction would be undone with it.
        if (connection_.inTransaction())
            connection_.rollback();
        if (journalId != 0)
            db::NumberSeries(connection_).GiveBack(kJournalSeries, journalId, 2);
    } catch (const std::exception& e) {
        // An error during the cleanup is only logged, so that the user still gets the message
        // about the original one.
        log(QString::fromUtf8(e.what()));
    }
    if (!ShowErrors)
        return;
    prompter_.showMessage(
        QStringLiteral("På grunn av en feil ble ikke denne transaksjonen lagret/utført. Feil: %1").arg(error),
        TMsgDlgType::mtConfirmation);
    log(QStringLiteral("Ordre %1 ble ikke lagret: %2").arg(orId).arg(databaseText));
    SaveDatasetsToText(tables, {});
}

// Writes one text file per open table of the receipt, in ADir or, when that is empty, in the
// recovery folder. Without an open head, or with an order id of zero, there is nothing to name the
// files after and none are written.
void OrderSaver::SaveDatasetsToText(ReceiptTables& tables, const QString& ADir)
{
    if (!tables.memOrdre.active() || tables.memOrdre.isEmpty())
        return;
    const qint64 orId = tables.memOrdre.asInteger(QStringLiteral("Or_Id"));
    if (orId == 0)
        return;
    QList<MemTable*> written{&tables.memOrdre, &tables.memOrdrelinje, &tables.memOrdreGrunn,
                             &tables.memOrdrelinjeGrunn};
    // The payment totals are optional and belong to the caller.
    if (PaymentTotals)
        written.append(PaymentTotals);
    for (MemTable* table : written) {
        if (!table->active())
            continue;
        QString error;
        // A table that cannot be written is logged, and the loop goes on to save the others.
        if (!PrivateFile::write(recoveryFile(orId, table->name(), ADir), table->textDump().toUtf8(), &error))
            log(error);
    }
}

void OrderSaver::log(const QString& text) const
{
    if (TextLog)
        TextLog(text);
}

// Order 4711 with the part "sql" gives 4711_sql.txt. removeRecoveryFiles finds its files by this
// form, so the two have to be changed together.
QString OrderSaver::recoveryFile(qint64 orId, const QString& part, const QString& dir) const
{
    const QString folder = dir.isEmpty() ? settings_.recoveryFolder : dir;
    return QDir(folder).filePath(QStringLiteral("%1_%2.txt").arg(orId).arg(part));
}

void OrderSaver::removeRecoveryFiles(qint64 orId) const
{
    const QDir folder(settings_.recoveryFolder);
    // An empty path would make QDir stand for the current directory, and the deletion would then
    // look there.
    if (settings_.recoveryFolder.isEmpty() || !folder.exists())
        return;
    // The underscore ends the number in the pattern: order 12 matches 12_sql.txt but neither
    // 112_sql.txt nor 123_sql.txt. Files written to another folder through ADir are not touched.
    for (const QString& name : folder.entryList({QStringLiteral("%1_*.txt").arg(orId)}, QDir::Files))
        QFile::remove(folder.filePath(name));
}
