/*
 * Moves a goods receipt between the shop database and the two in-memory tables of
 * GoodsReceiptTables. Loading goes from LoadOpen through Load to fill, which rebuilds both tables
 * from one joined query; saving writes the header, deletes the stored lines and inserts them again
 * from memory. While the header's VM_ID is empty the receipt has no row yet, and Save hands the
 * number back after the commit. RemoveEmptyHeaders belongs before LoadOpen, since a header without
 * lines can have the lowest open number and yet loads nothing.
 */
#include "stock/receipt/GoodsReceiptStore.h"

#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "stock/receipt/GoodsReceiptTables.h"

namespace {

// The inner join to the lines means a header without lines gives no rows, and the join to ANSATT
// drops a receipt whose employee is not found. VARE is joined from the left so that a line with an
// unknown product number still comes through, with an empty VA_NAVN.
const QString receiptColumns = QStringLiteral(
    "SELECT v.VM_ID, v.VM_AN_ID, v.VM_TIDSPUNKT, v.VM_REFERANSE, v.VM_STATUS, v.VM_ERDIREKTEORDRE, l.VML_ID, "
    "l.VML_VA_ID, l.VML_TERMINAL_VA_ID, va.VA_NAVN, l.VML_ANTALL, l.VML_PRIS, l.VML_PAKKSEDDEL_ANTALL "
    "FROM VAREMOTTAK v JOIN ANSATT a ON a.AN_ID = v.VM_AN_ID "
    "JOIN VAREMOTTAKLINJE l ON l.VML_VM_ID = v.VM_ID LEFT JOIN VARE va ON va.VA_ID = l.VML_VA_ID ");

// Unknown products and missing scans are stored as NULL, not as empty text; fill reads a NULL
// product number back as empty and then builds the placeholder name.
QVariant orNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A line whose quantity was never filled in is stored as 0, so after a reload it is 0 and no
// longer empty.
QVariant quantityOrZero(const QVariant& value)
{
    return value.isNull() ? Quantity().toSqlValue() : value.value<Quantity>().toSqlValue();
}

} // namespace

void GoodsReceiptStore::RemoveEmptyHeaders()
{
    connection_.exec(QStringLiteral("DELETE FROM VAREMOTTAK WHERE VM_OP_ID IS NULL AND NOT EXISTS "
                                    "(SELECT 1 FROM VAREMOTTAKLINJE WHERE VML_VM_ID = VAREMOTTAK.VM_ID)"));
}

bool GoodsReceiptStore::LoadOpen(GoodsReceiptTables& tables)
{
    // A till holds one open receipt; should there be more, the oldest is the one worked on.
    const db::Rows first = connection_.query(QStringLiteral(
        "SELECT MIN(VM_ID) AS VM_ID FROM VAREMOTTAK WHERE VM_STATUS = 0 AND VM_OP_ID IS NULL"));
    // MIN returns one row even when nothing matches, with NULL in it, so the value is tested and
    // not the row count.
    if (first.first(QStringLiteral("VM_ID")).isNull())
        return false;
    return Load(tables, first.first(QStringLiteral("VM_ID")).toLongLong());
}

bool GoodsReceiptStore::Load(GoodsReceiptTables& tables, qint64 VM_ID)
{
    const db::Rows rows = connection_.query(
        receiptColumns + QStringLiteral("WHERE v.VM_ID = ? AND v.VM_OP_ID IS NULL ORDER BY l.VML_ID"),
        {VM_ID});
    if (rows.isEmpty())
        return false;
    fill(tables, rows);
    return true;
}

// Needs at least one row, because the header is taken from row 0; the query repeats it on the row
// of each line. Whatever the tables held before is discarded.
void GoodsReceiptStore::fill(GoodsReceiptTables& tables, const db::Rows& rows)
{
    db::MemTable& head = tables.memVaremottak;
    db::MemTable& lines = tables.memVareMottakLinje;
    head.emptyTable();
    lines.emptyTable();
    head.append();
    head.setValue(QStringLiteral("VM_ID"), rows.value(0, QStringLiteral("VM_ID")));
    head.setValue(QStringLiteral("VM_AN_ID"), rows.value(0, QStringLiteral("VM_AN_ID")).toString().trimmed());
    head.setValue(QStringLiteral("VM_TIDSPUNKT"), rows.dateTime(0, QStringLiteral("VM_TIDSPUNKT")));
    head.setValue(QStringLiteral("VM_REFERANSE"),
                  rows.value(0, QStringLiteral("VM_REFERANSE")).toString().trimmed());
    head.setValue(QStringLiteral("VM_STATUS"), rows.value(0, QStringLiteral("VM_STATUS")).toInt());
    head.setValue(QStringLiteral("VM_ERDIREKTEORDRE"),
                  rows.value(0, QStringLiteral("VM_ERDIREKTEORDRE")).toInt() != 0);
    head.post();
    // The earlier batch state is put back at the end, so a caller already adding in bulk stays in
    // batch mode.
    const bool batch = tables.BatchMode();
    tables.SetBatchMode(true);
    lines.DisableControls();
    for (int row = 0; row < rows.size(); ++row) {
        const QString vaId = rows.value(row, QStringLiteral("VML_VA_ID")).toString().trimmed();
        const QString scanned =
            rows.value(row, QStringLiteral("VML_TERMINAL_VA_ID")).toString().left(20).trimmed();
        lines.append();
        lines.setValue(QStringLiteral("VML_ID"), rows.value(row, QStringLiteral("VML_ID")));
        lines.setValue(QStringLiteral("VML_VA_ID"), vaId);
        lines.setValue(QStringLiteral("VML_TERMINAL_VA_ID"), scanned);
        lines.setValue(QStringLiteral("VML_VA_NAVN"),
                       vaId.isEmpty() ? GoodsReceiptTables::UnknownProductName(scanned)
                                      : rows.value(row, QStringLiteral("VA_NAVN")).toString());
        lines.setValue(QStringLiteral("VML_ANTALL"), QVariant::fromValue(Quantity::fromSqlValue(
                                                         rows.value(row, QStringLiteral("VML_ANTALL")))));
        // A NULL price leaves the field unset, which keeps no price apart from a price of 0; Save
        // writes NULL again for it.
        if (!rows.isNull(row, QStringLiteral("VML_PRIS")))
            lines.setValue(QStringLiteral("VML_PRIS"), QVariant::fromValue(Quantity::fromSqlValue(
                                                           rows.value(row, QStringLiteral("VML_PRIS")))));
        lines.setValue(QStringLiteral("VML_PAKKSEDDEL_ANTALL"),
                       QVariant::fromValue(
                           Quantity::fromSqlValue(rows.value(row, QStringLiteral("VML_PAKKSEDDEL_ANTALL")))));
        lines.post();
    }
    lines.EnableControls();
    tables.SetBatchMode(batch);
}

void GoodsReceiptStore::Save(GoodsReceiptTables& tables, const QString& holderAn_Id)
{
    db::MemTable& head = tables.memVaremottak;
    db::MemTable& lines = tables.memVareMottakLinje;
    db::Transaction transaction(connection_);
    db::NumberSeries series(connection_);
    const QString reference = tables.Reference();
    const int status = int(head.asInteger(QStringLiteral("VM_STATUS")));
    const int direct = head.asBoolean(QStringLiteral("VM_ERDIREKTEORDRE")) ? 1 : 0;
    qint64 id = head.asInteger(QStringLiteral("VM_ID"));
    // An empty VM_ID marks a receipt that is not stored yet, as NewHeader leaves it. The time is
    // the database's own, put into the statement as an SQL expression, and later updates leave it
    // alone.
    if (head.isNull(QStringLiteral("VM_ID"))) {
        id = series.GetID(QStringLiteral("VM_ID"));
        connection_.exec(
            QStringLiteral("INSERT INTO VAREMOTTAK (VM_ID, VM_AN_ID, VM_TIDSPUNKT, VM_REFERANSE, "
                           "VM_STATUS, VM_ERDIREKTEORDRE) VALUES (?, ?, %1, ?, ?, ?)")
                .arg(connection_.dialect().now()),
            {id, holderAn_Id, reference, status, direct});
    } else if (lines.isEmpty()) {
        // A stored receipt that lost its last line goes away altogether. Clearing VM_ID in memory
        // makes a later Save insert a fresh header rather than update a deleted one.
        connection_.exec(QStringLiteral("DELETE FROM VAREMOTTAKLINJE WHERE VML_VM_ID = ?"), {id});
        connection_.exec(QStringLiteral("DELETE FROM VAREMOTTAK WHERE VM_ID = ?"), {id});
        transaction.commit();
        head.edit();
        head.setNull(QStringLiteral("VM_ID"));
        head.post();
        return;
    } else {
        connection_.exec(
            QStringLiteral("UPDATE VAREMOTTAK SET VM_REFERANSE = ?, VM_STATUS = ?, VM_AN_ID = ?, "
                           "VM_ERDIREKTEORDRE = ? WHERE VM_ID = ?"),
            {reference, status, holderAn_Id, direct, id});
    }
    // Lines taken out in memory disappear from the database by this delete and re-insert, while
    // lines already numbered keep their VML_ID.
    connection_.exec(QStringLiteral("DELETE FROM VAREMOTTAKLINJE WHERE VML_VM_ID = ?"), {id});
    QList<qint64> newLineIds;
    for (int row = 0; row < lines.recordCount(); ++row) {
        const QVariant lineId = lines.valueAt(row, lines.fieldIndex(QStringLiteral("VML_ID")));
        const qint64 vmlId = lineId.isNull() ? series.GetID(QStringLiteral("VML_ID")) : lineId.toLongLong();
        // Holds the number for a line that got one just now and -1 for the rest: lines numbered 7,
        // empty, empty with new numbers 12 and 13 give -1, 12, 13. The positions match the table
        // rows, so the later loop can find them by index.
        newLineIds.append(lineId.isNull() ? vmlId : -1);
        const QString scanned = lines.valueAt(row, lines.fieldIndex(QStringLiteral("VML_TERMINAL_VA_ID")))
                                    .toString()
                                    .left(20)
                                    .trimmed();
        const QVariant price = lines.valueAt(row, lines.fieldIndex(QStringLiteral("VML_PRIS")));
        connection_.exec(
            QStringLiteral("INSERT INTO VAREMOTTAKLINJE (VML_ID, VML_VM_ID, VML_VA_ID, VML_ANTALL, "
                           "VML_PRIS, VML_PAKKSEDDEL_ANTALL, VML_TERMINAL_VA_ID) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {vmlId, id, orNull(tables.Va_IdAt(row)),
             quantityOrZero(lines.valueAt(row, lines.fieldIndex(QStringLiteral("VML_ANTALL")))),
             price.isNull() ? QVariant() : price.value<Quantity>().toSqlValue(),
             quantityOrZero(lines.valueAt(row, lines.fieldIndex(QStringLiteral("VML_PAKKSEDDEL_ANTALL")))),
             orNull(scanned)});
    }
    transaction.commit();
    // The numbers are the tables' only once the rows are stored.
    head.edit();
    head.setValue(QStringLiteral("VM_ID"), id);
    head.post();
    const int current = lines.recNo();
    lines.DisableControls();
    for (int row = 0; row < newLineIds.size(); ++row) {
        if (newLineIds.at(row) < 0)
            continue;
        lines.setRecNo(row);
        lines.edit();
        lines.setValue(QStringLiteral("VML_ID"), newLineIds.at(row));
        lines.post();
    }
    if (current >= 0)
        lines.setRecNo(current);
    lines.EnableControls();
}

void GoodsReceiptStore::Delete(qint64 VM_ID)
{
    db::Transaction transaction(connection_);
    connection_.exec(QStringLiteral("DELETE FROM VAREMOTTAKLINJE WHERE VML_VM_ID = ?"), {VM_ID});
    connection_.exec(QStringLiteral("DELETE FROM VAREMOTTAK WHERE VM_ID = ?"), {VM_ID});
    transaction.commit();
}

void GoodsReceiptStore::SetApproved(qint64 VM_ID, const QString& reference, int status,
                                    const QString& holderAn_Id)
{
    // Touches the header row alone: the lines, the direct-order flag and the in-memory tables stay
    // as they are, and an id that does not exist changes nothing.
    connection_.exec(
        QStringLiteral("UPDATE VAREMOTTAK SET VM_REFERANSE = ?, VM_STATUS = ?, VM_AN_ID = ? WHERE VM_ID = ?"),
        {reference.trimmed(), status, holderAn_Id, VM_ID});
}

db::Rows GoodsReceiptStore::SavedReceipts()
{
    // A receipt made up of lines without a known product does not appear at all. The header
    // columns repeat on each line's row, and the order keeps the rows of one receipt together.
    return connection_.query(
        QStringLiteral("SELECT v.VM_ID, v.VM_AN_ID, a.AN_NAVN, v.VM_TIDSPUNKT, v.VM_REFERANSE, v.VM_STATUS, "
                       "v.VM_OP_ID, l.VML_ID, "
                       "va.VA_NAVN FROM VAREMOTTAK v JOIN VAREMOTTAKLINJE l ON l.VML_VM_ID = v.VM_ID "
                       "JOIN ANSATT a ON a.AN_ID = v.VM_AN_ID JOIN VARE va ON va.VA_ID = l.VML_VA_ID "
                       "WHERE v.VM_OP_ID IS NULL ORDER BY v.VM_ID, l.VML_ID"));
}
