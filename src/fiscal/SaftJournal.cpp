/*
 * Turns the period's journal into events and cash transactions. CreateOrderSet numbers the
 * receipts in a temporary table, and both later passes depend on it: the event query uses it to
 * leave out the receipts that become transactions, and the transaction pass walks its numbers in
 * ranges. Events are built as small element trees and go through the XML writer. Transactions are
 * put together as UTF-8 text from three cursors (receipts, lines, payments), all ordered by
 * receipt number and read forward in step, so no receipt needs a query of its own.
 */
#include "fiscal/SaftJournal.h"

#include "fiscal/SaftBasicIds.h"
#include "fiscal/SaftElement.h"
#include "fiscal/SaftSchema.h"
#include "fiscal/SaftTextWriter.h"
#include "frame/db/Connection.h"
#include "frame/db/CursorRunsAhead.h"
#include "frame/db/EngineRowCursor.h"
#include "frame/Exception.h"
#include "frame/Money.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"

#include <optional>
#include <QHash>
#include <QXmlStreamWriter>

namespace {

const QString EventPath = QStringLiteral("auditfile/company/location/cashregister/event");
const QString TransactionPath = QStringLiteral("auditfile/company/location/cashregister/cashtransaction");
const QString JournalDate = QStringLiteral("yyyy-MM-dd");
const QString JournalTime = QStringLiteral("HH:mm:ss");
// The whole in the same scaled integers that Percent::micros() gives, so discounts and VAT can be
// applied as ratios of integers.
constexpr qint64 HundredPercent = 100 * Percent::MicrosPerPercent;
constexpr int TransactionDepth = 4; // below auditfile, company, location and cashregister

// Positive amounts are C, zero and negative ones D. The sign is judged after rounding to two
// decimals, so 0.004 counts as zero and gives D.
QByteArrayView debitOrCredit(Money value)
{
    return value.roundedTo(2) <= Money() ? "D" : "C";
}

// Where a batch's columns stand, looked up by name once rather than for every value of every row.
struct LineColumns
{
    // The names must match the select list of the lines query in addCashTransactions; a column
    // renamed there has to be renamed here too.
    explicit LineColumns(const db::EngineRowCursor& rows)
        : nr(rows.columnIndex(QStringLiteral("t_nr")))
        , id(rows.columnIndex(QStringLiteral("OL_ID")))
        , product(rows.columnIndex(QStringLiteral("OL_VA_ID")))
        , quantity(rows.columnIndex(QStringLiteral("OL_ANTALL")))
        , price(rows.columnIndex(QStringLiteral("OL_SALGSPRIS")))
        , discount(rows.columnIndex(QStringLiteral("OL_RABATT")))
        , rate(rows.columnIndex(QStringLiteral("OL_MVASATS")))
    {}
    int nr, id, product, quantity, price, discount, rate;
};

struct ReceiptColumns
{
    // Several of these columns come from outer joins and may be null: EMP_ID without a matching
    // employee, and the OSK_ columns for a receipt without a chain row. KREDITT is the 1 or 0
    // worked out in the query.
    explicit ReceiptColumns(const db::EngineRowCursor& rows)
        : nr(rows.columnIndex(QStringLiteral("t_nr")))
        , id(rows.columnIndex(QStringLiteral("OR_ID")))
        , status(rows.columnIndex(QStringLiteral("OR_STATUS")))
        , employee(rows.columnIndex(QStringLiteral("EMP_ID")))
        , created(rows.columnIndex(QStringLiteral("OR_TIDSPUNKT")))
        , finished(rows.columnIndex(QStringLiteral("OR_TIDSPUNKTFERDIG")))
        , signature(rows.columnIndex(QStringLiteral("OR_DIGITAL_SIGNATUR")))
        , copyPrinted(rows.columnIndex(QStringLiteral("OR_KOPI_UTSKREVET")))
        , chained(rows.columnIndex(QStringLiteral("OSK_OR_ID")))
        , signedDate(rows.columnIndex(QStringLiteral("OSK_DATO")))
        , signedTime(rows.columnIndex(QStringLiteral("OSK_TID")))
        , signedInclVat(rows.columnIndex(QStringLiteral("OSK_TOTAL_INKL_MVA")))
        , signedExclVat(rows.columnIndex(QStringLiteral("OSK_TOTAL_EKS_MVA")))
        , credit(rows.columnIndex(QStringLiteral("KREDITT")))
    {}
    int nr, id, status, employee, created, finished, signature, copyPrinted, chained, signedDate, signedTime,
        signedInclVat, signedExclVat, credit;
};

struct PaymentColumns
{
    // BF_VU_ID is the currency of the payment form, while BT_VU_KURS is the rate kept on the
    // payment itself. BBI_TRANID is null when the payment has no bank row.
    explicit PaymentColumns(const db::EngineRowCursor& rows)
        : nr(rows.columnIndex(QStringLiteral("t_nr")))
        , amount(rows.columnIndex(QStringLiteral("BT_BELOP")))
        , form(rows.columnIndex(QStringLiteral("BT_BF_ID")))
        , currency(rows.columnIndex(QStringLiteral("BF_VU_ID")))
        , rate(rows.columnIndex(QStringLiteral("BT_VU_KURS")))
        , reference(rows.columnIndex(QStringLiteral("BBI_TRANID")))
    {}
    int nr, amount, form, currency, rate, reference;
};

// A batch's rows of one kind, read in step with its receipts: each receipt takes the rows of its number.
struct RowsInStep
{
    RowsInStep(db::Connection& connection, const QString& sql)
        : rows(connection, sql)
    {}
    // After the batch's run is received.
    void start() { ahead = rows.next(); }
    // True while the current row belongs to receipt nr. This only works because the receipts and
    // these rows are both sorted by t_nr, and because each receipt takes all its rows before the
    // next one asks. A row of receipt 7 left unread would make of() false for 8 and every later
    // receipt of the batch, since nothing would step past it.
    bool of(int nrColumn, qint64 nr) const { return ahead && rows.integer(nrColumn) == nr; }
    void step() { ahead = rows.next(); }

    db::EngineRowCursor rows;
    // Whether rows stands on a row not yet taken. It is false before start() and after the last
    // row, and of() tests it first so that no column is read without a row.
    bool ahead = false;
};

// The shop's id of each product the lines name, looked up once per name as the lines write it (the sale
// stores the name as it was scanned, which may differ in case), rather than joined for every line.
class LineProducts
{
public:
    explicit LineProducts(db::Connection& connection)
        : connection_(connection)
    {}

    // Null when the shop has no such product: the line is then left out.
    const QString* idOf(const db::EngineRowCursor& lines, int column)
    {
        if (lines.isNull(column))
            return nullptr;
        const QByteArrayView named = lines.utf8(column);
        // The lookup key borrows the cursor's bytes, so a product seen before costs no copy. The
        // key stored further down is a real copy, because the entry outlives the row.
        auto found = ids_.constFind(QByteArray::fromRawData(named.data(), named.size()));
        if (found == ids_.constEnd()) {
            // An unknown name is stored as an empty optional, so it too is queried once and not
            // for every line that carries it. The id kept is the one from VARE, trimmed, not the
            // text of the line.
            const db::Rows rows = connection_.queryPrepared(
                QStringLiteral("SELECT VA_ID FROM VARE WHERE VA_ID = ?"), {QString::fromUtf8(named)});
            found = ids_.insert(named.toByteArray(), rows.isEmpty() ? std::optional<QString>()
                                                                    : rows.value(0, 0).toString().trimmed());
        }
        // The pointer leads into the hash, where a later insert may move the values. Use it before
        // the next call of idOf, as appendLines does.
        return found->has_value() ? &found->value() : nullptr;
    }

private:
    db::Connection& connection_;
    QHash<QByteArray, std::optional<QString>> ids_;
};

// The employee comes from the outer join to ANSATT, so the element is left out both when the
// receipt names nobody and when the id it names has no row there.
void appendEmployee(SaftTextWriter& out, const db::EngineRowCursor& receipts, const ReceiptColumns& column)
{
    if (!receipts.isNull(column.employee))
        out.utf8Element("empID", receipts.utf8(column.employee));
}

// Quantity × price less the discount in percent, including VAT; exact to the millionth.
Money lineAmountInclVat(const db::EngineRowCursor& lines, const LineColumns& column,
                        const QVariant& quantityValue)
{
    const Money price = Money::fromSqlValue(lines.value(column.price));
    const Quantity quantity = Quantity::fromSqlValue(quantityValue);
    const Percent discount = Percent::fromSqlValue(lines.value(column.discount));
    // With price 50, quantity 2 and discount 10 percent, the product 100 is multiplied by 90/100
    // and gives 90. A discount of zero makes the ratio 1.
    return price.multipliedBy(quantity).multipliedByRatio(HundredPercent - discount.micros(), HundredPercent);
}

// Takes the VAT out of an amount that includes it, by 100 / (100 + rate). At 25 percent, 125
// becomes 125 × 100/125 = 100; at zero percent the amount is unchanged.
Money lineAmountExclVat(const db::EngineRowCursor& lines, const LineColumns& column, Money inclVat)
{
    const Percent rate = Percent::fromSqlValue(lines.value(column.rate));
    return inclVat.multipliedByRatio(HundredPercent, HundredPercent + rate.micros());
}

// Sums of the lines actually written. appendCashTransaction uses them only for a receipt without a
// chain row; a chained one has its signed totals.
struct LineTotals
{
    Money inclVat;
    Money exclVat;
};

// A receipt's lines, each product known to the shop, and what they come to.
LineTotals appendLines(QByteArray& text, RowsInStep& lines, const LineColumns& column, LineProducts& products,
                       qint64 nr)
{
    // The same for every line, so it is converted to UTF-8 once for the whole run.
    static const QByteArray saleLine = SaftBasicIds::lineType(SaftBasicIds::SaleLine).toUtf8();
    LineTotals totals;
    SaftTextWriter out(text, TransactionDepth + 1);
    // The step belongs to the loop header so that a line left out by continue is still consumed;
    // otherwise the loop would stand on it for ever.
    for (; lines.of(column.nr, nr); lines.step()) {
        const db::EngineRowCursor& line = lines.rows;
        const QString* product = products.idOf(line, column.product);
        if (!product)
            continue;
        // Read once and used twice, for the amount and for qnt below, where it passes through
        // Money because that is what amount() takes.
        const QVariant quantity = line.value(column.quantity);
        const Money in = lineAmountInclVat(line, column, quantity);
        const Money ex = lineAmountExclVat(line, column, in);
        // The sums take the amounts as computed, before any formatting, so what is written for a
        // line has no effect on the total.
        totals.inclVat += in;
        totals.exclVat += ex;
        const qint64 olId = line.integer(column.id);
        out.open("ctLine");
        out.number("nr", olId);
        out.number("lineID", olId);
        out.plain("lineType", saleLine);
        out.element("artID", *product);
        out.amount("qnt", Money::fromSqlValue(quantity));
        out.amount("lineAmntIn", in);
        out.amount("lineAmntEx", ex);
        out.plain("amntTp", debitOrCredit(in));
        out.close("ctLine");
    }
    return totals;
}

// The rounding of the total is the transaction's rounding (the last one given counts), the rest are
// payments in their own currency.
std::optional<Money> appendPayments(QByteArray& text, RowsInStep& payments, const PaymentColumns& column,
                                    qint64 nr, const QString& localCurrency)
{
    // Stays empty when the receipt has no rounding payment, which is different from a rounding of
    // zero: only the empty one leaves the rounding element out.
    std::optional<Money> rounding;
    SaftTextWriter out(text, TransactionDepth + 1);
    for (; payments.of(column.nr, nr); payments.step()) {
        const db::EngineRowCursor& payment = payments.rows;
        const Money paid = Money::fromSqlValue(payment.value(column.amount));
        const qint64 form = payment.integer(column.form);
        if (form == SaftJournal::RoundingPaymentForm) {
            rounding = paid;
            continue;
        }
        out.open("payment");
        out.element("paymentType", SaftBasicIds::paymentType(form));
        const QString currency = payment.text(column.currency).trimmed();
        // A payment form without a currency is paid in the shop's own, so its amount is written as
        // stored and no exchange rate is given.
        if (currency.isEmpty()) {
            out.amount("paidAmnt", paid);
            out.element("curCode", localCurrency);
        } else {
            // BT_BELOP is in local currency and the rate is local currency per foreign unit: 110
            // paid at rate 11 is written as 110 / 11 = 10 with exchRt 11. A rate of zero is taken
            // as 1, which avoids dividing by zero and leaves the amount as it is.
            Money rate = Money::fromSqlValue(payment.value(column.rate));
            if (rate.isZero())
                rate = Money::fromUnits(1);
            out.amount("paidAmnt", paid.multipliedByRatio(Money::MicrosPerUnit, rate.micros()));
            out.element("curCode", currency);
            out.element("exchRt", rate.toPlainString(6));
        }
        // A payment may have several bank rows; the query picks the smallest BBI_TRANID, so there
        // is at most one reference, and joining them cannot double the payment.
        if (!payment.isNull(column.reference))
            out.utf8Element("paymentRefID", payment.utf8(column.reference));
        out.close("payment");
    }
    return rounding;
}

// Writes one receipt from parts prepared by the caller. The lines are finished beforehand because
// their totals stand above them in the element, so the text is assembled here in the order header,
// lines, rounding, payments, signature and counters.
void appendCashTransaction(QByteArray& text, const db::EngineRowCursor& receipt, const ReceiptColumns& column,
                           const LineTotals& totals, const QByteArray& linesText,
                           const std::optional<Money>& rounding, const QByteArray& paymentsText)
{
    static const QByteArray cashSale = SaftBasicIds::transactionType(SaftBasicIds::CashSale).toUtf8();
    static const QByteArray creditSale = SaftBasicIds::transactionType(SaftBasicIds::CreditSale).toUtf8();
    const qint64 orId = receipt.integer(column.id);
    SaftTextWriter out(text, TransactionDepth);
    out.open("cashtransaction");
    out.number("nr", orId);
    out.number("transID", orId);
    out.plain("transType", receipt.integer(column.credit) != 0 ? creditSale : cashSale);

    // What was signed stands in the file as it was signed, so the chain can be checked from the file; a
    // receipt saved before the chain kept those values falls back to its lines and its own time.
    if (!receipt.isNull(column.chained)) {
        // OSK_OR_ID is the join key, so a value there means that the chain row exists. The signed
        // texts are copied through without being parsed and formatted again, which could change
        // their decimals.
        const QByteArrayView signedIn = receipt.utf8(column.signedInclVat);
        out.utf8Element("transAmntIn", signedIn);
        out.utf8Element("transAmntEx", receipt.utf8(column.signedExclVat));
        // Only the sign is needed here. The C locale makes the parsing expect a decimal point
        // whatever the machine's settings are.
        out.plain("amntTp", debitOrCredit(Money::parse(QString::fromUtf8(signedIn), QLocale::c())));
        appendEmployee(out, receipt, column);
        out.utf8Element("transDate", receipt.utf8(column.signedDate));
        out.utf8Element("transTime", receipt.utf8(column.signedTime));
    } else {
        // The time of completion is preferred; the time of creation stands in when the receipt has
        // none.
        QDateTime time = receipt.dateTime(column.finished);
        if (!time.isValid())
            time = receipt.dateTime(column.created);
        // These totals cover the ctLine elements written below, so a line left out for an unknown
        // product is not in them either.
        out.amount("transAmntIn", totals.inclVat);
        out.amount("transAmntEx", totals.exclVat);
        out.plain("amntTp", debitOrCredit(totals.inclVat));
        appendEmployee(out, receipt, column);
        out.element("transDate", time.date().toString(JournalDate));
        out.element("transTime", time.time().toString(JournalTime));
    }
    // Already complete markup, made at depth TransactionDepth + 1, so it is appended as it is and
    // must not be escaped again.
    text += linesText;
    if (rounding) {
        out.open("rounding");
        out.amount("roundingAmnt", *rounding);
        out.close("rounding");
    }
    text += paymentsText;
    out.utf8Element("signature", receipt.utf8(column.signature));
    out.plain("keyVersion", "1");
    out.plain("receiptNum", "1");
    // The column tells only whether a copy was printed, so the number is 0 or 1 and never higher.
    out.plain("receiptCopyNum", receipt.isNull(column.copyPrinted) ? "0" : "1");
    out.plain("receiptProformaNum", "0");
    out.plain("receiptDeliveryNum", "0");
    // A receipt with OR_STATUS 1 is written in full, with its lines and payments, and is marked as
    // void rather than left out.
    out.plain("voidTransaction", receipt.integer(column.status) == 1 ? "true" : "false");
    out.plain("trainingID", "false");
    out.close("cashtransaction");
}

} // namespace

// journalCondition is appended after an existing WHERE term, so it must be empty or begin with
// AND, and journalValues must hold one value for each of its placeholders, in their order.
SaftJournal::SaftJournal(db::Connection& connection, QString journalCondition, QVariantList journalValues,
                         QString localCurrency)
    : connection_(connection)
    , journalCondition_(std::move(journalCondition))
    , journalValues_(std::move(journalValues))
    , localCurrency_(std::move(localCurrency))
{}

void SaftJournal::log(const QString& text) const
{
    if (Log)
        Log(text);
}

// Numbers the receipts 1, 2, 3 and so on without gaps, in the order they are written.
// addCashTransactions relies on that: it reads ranges of numbers and stops at the first range
// without receipts. The IN test takes each ORDRE row once, even when several journal rows name the
// same receipt.
void SaftJournal::CreateOrderSet()
{
    // A temporary table lives as long as the connection, so one left by an earlier export on it
    // has to go first.
    connection_.exec(QStringLiteral("DROP TABLE IF EXISTS saft_ordre"));
    connection_.exec(QStringLiteral(
        "CREATE TEMPORARY TABLE saft_ordre (t_nr INTEGER NOT NULL PRIMARY KEY, t_or_id INTEGER NOT NULL)"));
    // Serves the event query, which looks up receipts by id, while the primary key serves the
    // batches by number.
    connection_.exec(QStringLiteral("CREATE INDEX ix_saft_ordre_t_or_id ON saft_ordre (t_or_id)"));
    // Receipts outside any chain (saved before it existed) follow the chained ones, by time.
    connection_.exec(
        QStringLiteral(
            "INSERT INTO saft_ordre (t_nr, t_or_id) SELECT ROW_NUMBER() OVER (ORDER BY CASE WHEN k.OSK_OR_ID "
            "IS NULL THEN 1 ELSE 0 END, k.OSK_KASSE_ID, k.OSK_POSISJON, o.OR_TIDSPUNKT, o.OR_ID), o.OR_ID "
            "FROM ORDRE o LEFT OUTER JOIN ORDRE_SIGNATURKJEDE k ON k.OSK_OR_ID = o.OR_ID WHERE o.OR_ID IN "
            "(SELECT LO_OR_ID FROM LOGG WHERE LO_LT_ID = ?") +
            journalCondition_ + QStringLiteral(")"),
        QVariantList{OrderSavedType} + journalValues_);
}

// All events come before the first transaction. CreateOrderSet must have been called on the same
// connection, since both passes read saft_ordre.
void SaftJournal::AddJournal(QXmlStreamWriter& writer, QByteArray& text, const std::function<void()>& written)
{
    addEvents(writer, written);
    addCashTransactions(text, written);
}

void SaftJournal::addEvents(QXmlStreamWriter& writer, const std::function<void()>& written)
{
    // Rows of a saved receipt that is not in the shop database are events too, so nothing of the journal
    // is lost; batches follow (time, id).
    const QString sql =
        QStringLiteral("SELECT l.LO_ID, l.LO_LT_ID, a.AN_ID AS EMP_ID, l.LO_TIDSPUNKT, l.LO_MERKNADER, "
                       "l.LO_XZR_ID, x.XZR_ID, x.XZR_RAPPORT, l.LO_OR_ID FROM LOGG l "
                       "JOIN LOGGTYPE t ON t.LT_ID = l.LO_LT_ID "
                       "LEFT OUTER JOIN ANSATT a ON a.AN_ID = l.LO_AN_ID "
                       "LEFT OUTER JOIN XZRAPPORT x ON x.XZR_ID = l.LO_XZR_ID "
                       "WHERE (l.LO_LT_ID <> ? OR NOT EXISTS (SELECT 1 FROM saft_ordre s WHERE s.t_or_id = "
                       "l.LO_OR_ID))") +
        journalCondition_ + QStringLiteral(" %1 ORDER BY l.LO_TIDSPUNKT, l.LO_ID") +
        connection_.dialect().limit(BatchSize);
    // Values of the position after which the next batch starts. Both this and the keyset text are
    // empty for the first batch, which therefore starts at the beginning.
    QVariantList after;
    QString keyset;
    for (;;) {
        // The values must follow the placeholders through the statement: the type, then those of
        // the journal condition, then those of the keyset.
        const db::Rows rows =
            connection_.query(sql.arg(keyset), QVariantList{OrderSavedType} + journalValues_ + after);
        for (int i = 0; i < rows.size(); ++i) {
            addEvent(writer, rows, i);
            written();
        }
        // Fewer rows than asked for means that the journal is at its end. When the count is an
        // exact multiple of 500, one more query is made, which returns nothing and ends here.
        if (rows.size() < BatchSize)
            return;
        // The batch continues after its last row by time and id together. If row 41 at 10:00:00
        // was the last, the next batch takes ids above 41 of that same second and then all later
        // times. By time alone, the rest of that second would be lost; with >= on the time, rows
        // would be written twice.
        const QDateTime lastTime = rows.dateTime(rows.size() - 1, QStringLiteral("LO_TIDSPUNKT"));
        const qint64 lastId = rows.value(rows.size() - 1, QStringLiteral("LO_ID")).toLongLong();
        keyset = QStringLiteral("AND (l.LO_TIDSPUNKT > ? OR (l.LO_TIDSPUNKT = ? AND l.LO_ID > ?))");
        after = {lastTime, lastTime, lastId};
    }
}

// Builds one event as a tree of its own and writes it at once, so memory does not grow with the
// length of the journal.
void SaftJournal::addEvent(QXmlStreamWriter& writer, const db::Rows& rows, int row)
{
    const qint64 loId = rows.value(row, QStringLiteral("LO_ID")).toLongLong();
    const qint64 type = rows.value(row, QStringLiteral("LO_LT_ID")).toLongLong();
    const QDateTime time = rows.dateTime(row, QStringLiteral("LO_TIDSPUNKT"));
    SaftElement event(EventPath);
    event.set(QStringLiteral("eventID"), loId)
        .set(QStringLiteral("eventType"), SaftBasicIds::eventType(type));
    if (!rows.isNull(row, QStringLiteral("EMP_ID")))
        event.set(QStringLiteral("empID"), rows.value(row, QStringLiteral("EMP_ID")).toString());
    event.set(QStringLiteral("eventDate"), time.date().toString(JournalDate))
        .set(QStringLiteral("eventTime"), time.time().toString(JournalTime));
    if (!rows.isNull(row, QStringLiteral("LO_MERKNADER")))
        event.set(QStringLiteral("eventText"), rows.value(row, QStringLiteral("LO_MERKNADER")).toString());
    // The query lets a row of this type through only when its receipt is not in the receipt set,
    // so every one that arrives here is worth a log entry.
    if (type == OrderSavedType)
        log(QStringLiteral(
                "SAF-T: journal row %1 names receipt %2, which is not in the database; written as an "
                "event")
                .arg(loId)
                .arg(rows.value(row, QStringLiteral("LO_OR_ID")).toString()));
    if (!rows.isNull(row, QStringLiteral("LO_XZR_ID"))) {
        const QString report = rows.value(row, QStringLiteral("XZR_RAPPORT")).toString();
        const QString xzrId = rows.value(row, QStringLiteral("LO_XZR_ID")).toString();
        // LO_XZR_ID is what the journal row names and XZR_ID is what the outer join found; a null
        // in the second means that the report does not exist. The event is still written, without
        // it.
        if (rows.isNull(row, QStringLiteral("XZR_ID")) || report.trimmed().isEmpty()) {
            log(QStringLiteral("SAF-T: journal row %1 names report %2, which is missing or empty; written "
                               "without its report")
                    .arg(loId)
                    .arg(xzrId));
        } else {
            // A report that is present but cannot be parsed stops the export, unlike a missing
            // one. The exception is raised again with the report's id, so the row to look at in
            // XZRAPPORT can be found.
            try {
                event.adopt(SaftElement::parse(report, SaftSchema::EventReportPath));
            } catch (const Exception& error) {
                throw Exception(
                    QStringLiteral("Rapport %1 (XZRAPPORT) kan ikke leses: %2").arg(xzrId, error.message()));
            }
        }
    }
    event.write(writer);
}

void SaftJournal::addCashTransactions(QByteArray& text, const std::function<void()>& written)
{
    // A receipt's credit payments are counted through the payments' index of their receipt: written as an
    // EXISTS, PostgreSQL hashes every credit payment of the database anew for each batch instead.
    const QString receipts = QStringLiteral(
        "SELECT s.t_nr, o.OR_ID, o.OR_STATUS, a.AN_ID AS EMP_ID, o.OR_TIDSPUNKT, o.OR_TIDSPUNKTFERDIG, "
        "o.OR_DIGITAL_SIGNATUR, o.OR_KOPI_UTSKREVET, k.OSK_OR_ID, k.OSK_DATO, k.OSK_TID, "
        "k.OSK_TOTAL_INKL_MVA, "
        "k.OSK_TOTAL_EKS_MVA, CASE WHEN (SELECT COUNT(*) FROM BETALING b WHERE b.BT_OR_ID = o.OR_ID AND "
        "b.BT_BF_ID = ?) > 0 THEN 1 ELSE 0 END AS KREDITT FROM saft_ordre s JOIN ORDRE o ON o.OR_ID = "
        "s.t_or_id "
        "LEFT OUTER JOIN ORDRE_SIGNATURKJEDE k ON k.OSK_OR_ID = o.OR_ID LEFT OUTER JOIN ANSATT a ON a.AN_ID "
        "= "
        "o.OR_AN_ID WHERE s.t_nr BETWEEN ? AND ? ORDER BY s.t_nr");
    const QString lines = QStringLiteral(
        "SELECT s.t_nr, l.OL_ID, l.OL_VA_ID, l.OL_ANTALL, l.OL_SALGSPRIS, l.OL_RABATT, l.OL_MVASATS FROM "
        "saft_ordre s JOIN ORDRELINJE l ON l.OL_OR_ID = s.t_or_id WHERE s.t_nr BETWEEN ? AND ? ORDER BY "
        "s.t_nr, l.OL_ID");
    const QString payments = QStringLiteral(
        "SELECT s.t_nr, b.BT_ID, b.BT_BF_ID, b.BT_BELOP, b.BT_VU_KURS, f.BF_VU_ID, (SELECT MIN(i.BBI_TRANID) "
        "FROM BETALINGBANKINFO i WHERE i.BBI_BT_ID = b.BT_ID) AS BBI_TRANID FROM saft_ordre s JOIN BETALING "
        "b "
        "ON b.BT_OR_ID = s.t_or_id JOIN BETALINGFORM f ON f.BF_ID = b.BT_BF_ID WHERE s.t_nr BETWEEN ? AND ? "
        "ORDER BY s.t_nr, b.BT_ID");
    // The batches' statements are the same every time: kept prepared, their rows read straight from the
    // engine, each kind in step with its receipts. The next batch goes to the server before this one is
    // written, so the server reads it meanwhile.
    db::EngineRowCursor receiptRows(connection_, receipts);
    // Holds the lines of the same number range as the receipts. Its ORDER BY must keep t_nr first,
    // or the rows fall out of step.
    RowsInStep lineRows(connection_, lines);
    RowsInStep paymentRows(connection_, payments);
    db::CursorRunsAhead nextBatch(connection_);
    // Both ends of the range are included, so first 501 gives 501 to 1000. The receipts statement
    // takes the credit payment form before the range, because that placeholder stands in its
    // select list, ahead of the BETWEEN.
    const auto sendBatch = [&](qint64 first) {
        const QVariantList range{first, first + BatchSize - 1};
        nextBatch.send({{&receiptRows, QVariantList{CreditPaymentForm} + range},
                        {&lineRows.rows, range},
                        {&paymentRows.rows, range}});
    };
    // Lives across the batches, so a product sold on many receipts is looked up once for the whole
    // export.
    LineProducts products(connection_);
    QByteArray linesText;
    QByteArray paymentsText;
    // The loop begins by receiving, so the first batch has to be under way before it is entered.
    sendBatch(1);
    for (qint64 first = 1;; first += BatchSize) {
        nextBatch.receive();
        // The normal end. With 700 receipts the ranges 1 to 500 and 501 to 1000 have rows, and
        // 1001 to 1500 comes back empty and stops the loop. A period without receipts ends in the
        // first round.
        if (!receiptRows.next())
            return;
        // Puts the lines on their first row, as next() above did for the receipts; without it of()
        // would be false and the receipts would have no lines.
        lineRows.start();
        paymentRows.start();
        sendBatch(first + BatchSize);
        const ReceiptColumns receiptColumn(receiptRows);
        const LineColumns lineColumn(lineRows.rows);
        const PaymentColumns paymentColumn(paymentRows.rows);
        do {
            const qint64 nr = receiptRows.integer(receiptColumn.nr);
            // The buffers are reused for every receipt; resize(0) empties them but lets them keep
            // their memory.
            linesText.resize(0);
            // Called for every receipt, also one whose totals come from the chain, because it both
            // makes the line text and moves the line cursor on to the next receipt.
            const LineTotals totals = appendLines(linesText, lineRows, lineColumn, products, nr);
            paymentsText.resize(0);
            const std::optional<Money> rounding =
                appendPayments(paymentsText, paymentRows, paymentColumn, nr, localCurrency_);
            appendCashTransaction(text, receiptRows, receiptColumn, totals, linesText, rounding,
                                  paymentsText);
            written();
        } while (receiptRows.next());
    }
}
