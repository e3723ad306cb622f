/*
 * Moves purchase orders between the shop database and the tables in memory. LoadOpen fills the
 * tables from the open order with the lowest number, and Save writes them back under new line
 * numbers, which it then puts into the tables. Delete and SetStatus work on the database alone and
 * leave the tables as they are. An order counts as open while its status is 0 and VB_OP_ID is
 * null, so another status takes it out of LoadOpen's reach.
 */
#include "stock/purchase/PurchaseOrderStore.h"

#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "stock/purchase/PurchaseOrderTables.h"

namespace {

// Stores an empty text as null, which LoadOpen reads back as an empty text.
QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The tables give 0 for a missing customer; 0 and below are stored as null.
QVariant idOrNull(qint64 id)
{
    return id > 0 ? QVariant(id) : QVariant();
}

} // namespace

bool PurchaseOrderStore::LoadOpen(PurchaseOrderTables& tables)
{
    // This has to run before the search for the lowest number. An open header without lines could
    // otherwise be the one found, and the join below would give no rows for it, hiding a later
    // order that does have lines.
    connection_.exec(QStringLiteral("DELETE FROM VAREBESTILLING WHERE VB_OP_ID IS NULL AND VB_STATUS = 0 AND "
                                    "NOT EXISTS (SELECT 1 FROM VAREBESTILLINGLINJE WHERE VBL_VB_ID = "
                                    "VAREBESTILLING.VB_ID)"));
    const db::Rows first = connection_.query(QStringLiteral(
        "SELECT MIN(VB_ID) AS VB_ID FROM VAREBESTILLING WHERE VB_STATUS = 0 AND VB_OP_ID IS NULL"));
    // MIN gives one row even when nothing matches, so the test is on its value and not on the
    // number of rows.
    if (first.first(QStringLiteral("VB_ID")).isNull())
        return false;
    // The header's columns are repeated on each line's row, so row 0 is enough for the header. The
    // LEFT JOIN keeps lines whose product number is null or not found in VARE. Sorting by VBL_ID
    // follows the numbers Save hands out row by row.
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT b.VB_ID, b.VB_AN_ID, b.VB_TIDSPUNKT, b.VB_STATUS, b.VB_REFERANSE, b.VB_KU_ID, "
                       "l.VBL_ID, l.VBL_VA_ID, l.VBL_TERMINAL_VA_ID, l.VBL_ANTALL, v.VA_NAVN "
                       "FROM VAREBESTILLING b JOIN VAREBESTILLINGLINJE l ON l.VBL_VB_ID = b.VB_ID "
                       "LEFT JOIN VARE v ON v.VA_ID = l.VBL_VA_ID WHERE b.VB_ID = ? ORDER BY l.VBL_ID"),
        {first.first(QStringLiteral("VB_ID"))});
    if (rows.isEmpty())
        return false;
    db::MemTable& head = tables.memVarebestilling;
    db::MemTable& lines = tables.memVarebestillingLinje;
    // The tables are emptied only here, so both returns of false above leave their content alone.
    head.emptyTable();
    lines.emptyTable();
    head.append();
    head.setValue(QStringLiteral("VB_ID"), rows.value(0, QStringLiteral("VB_ID")).toLongLong());
    head.setValue(QStringLiteral("VB_AN_ID"), rows.value(0, QStringLiteral("VB_AN_ID")).toString().trimmed());
    head.setValue(QStringLiteral("VB_TIDSPUNKT"), rows.dateTime(0, QStringLiteral("VB_TIDSPUNKT")));
    head.setValue(QStringLiteral("VB_STATUS"), rows.value(0, QStringLiteral("VB_STATUS")).toInt());
    head.setValue(QStringLiteral("VB_REFERANSE"), rows.value(0, QStringLiteral("VB_REFERANSE")).toString());
    if (!rows.isNull(0, QStringLiteral("VB_KU_ID")))
        head.setValue(QStringLiteral("VB_KU_ID"), rows.value(0, QStringLiteral("VB_KU_ID")).toLongLong());
    head.post();
    // The mode is remembered and put back at the end, as the caller may already be in batch mode.
    const bool batch = tables.BatchMode();
    tables.SetBatchMode(true);
    lines.DisableControls();
    for (int row = 0; row < rows.size(); ++row) {
        const QString vaId = rows.value(row, QStringLiteral("VBL_VA_ID")).toString().trimmed();
        // Cut to 20 characters before trimming, just as Save does when it stores the scanned
        // number.
        const QString scanned =
            rows.value(row, QStringLiteral("VBL_TERMINAL_VA_ID")).toString().left(20).trimmed();
        lines.append();
        lines.setValue(QStringLiteral("VBL_ID"), rows.value(row, QStringLiteral("VBL_ID")).toLongLong());
        lines.setValue(QStringLiteral("VBL_VA_ID"), vaId);
        lines.setValue(QStringLiteral("VBL_TERMINAL_VA_ID"), scanned);
        // A line without a product number gets the text for an unknown product, built from what
        // was scanned. A number that is missing from VARE gives an empty name instead.
        lines.setValue(QStringLiteral("VBL_VA_NAVN"),
                       vaId.isEmpty() ? PurchaseOrderTables::UnknownProductName(scanned)
                                      : rows.value(row, QStringLiteral("VA_NAVN")).toString().trimmed());
        lines.setValue(QStringLiteral("VBL_ANTALL"), QVariant::fromValue(Quantity::fromSqlValue(
                                                         rows.value(row, QStringLiteral("VBL_ANTALL")))));
        lines.post();
    }
    // Makes the first line the current one; the loop leaves off at the last one added.
    lines.first();
    lines.EnableControls();
    tables.SetBatchMode(batch);
    return true;
}

// Three cases: an order without a number is inserted, a numbered one without lines is deleted, and
// a numbered one with lines is updated. The tables get no new values before the commit, so an
// exception up to that point leaves their numbers as they were.
void PurchaseOrderStore::Save(PurchaseOrderTables& tables, const QString& holderAn_Id, int status)
{
    db::MemTable& head = tables.memVarebestilling;
    db::MemTable& lines = tables.memVarebestillingLinje;
    db::Transaction transaction(connection_);
    db::NumberSeries series(connection_);
    // Trimmed first, so a reference of blanks is stored as null.
    const QVariant reference = textOrNull(tables.Reference().trimmed());
    const QVariant customer = idOrNull(tables.CustomerId());
    qint64 id = tables.Id();
    // 0 means that the order has no stored header yet. The time is the database's own, put into
    // the text as an SQL expression because an expression cannot be bound as a parameter. A later
    // update leaves that time alone.
    if (id == 0) {
        id = series.GetID(QStringLiteral("VB_ID"));
        connection_.exec(QStringLiteral("INSERT INTO VAREBESTILLING (VB_ID, VB_AN_ID, VB_TIDSPUNKT, "
                                        "VB_REFERANSE, VB_STATUS, VB_KU_ID) VALUES (?, ?, %1, ?, ?, ?)")
                             .arg(connection_.dialect().now()),
                         {id, holderAn_Id, reference, status, customer});
    } else if (lines.isEmpty()) {
        // The lines go before their header, so that no line is left pointing at a header that is
        // gone.
        connection_.exec(QStringLiteral("DELETE FROM VAREBESTILLINGLINJE WHERE VBL_VB_ID = ?"), {id});
        connection_.exec(QStringLiteral("DELETE FROM VAREBESTILLING WHERE VB_ID = ?"), {id});
        transaction.commit();
        head.edit();
        // With the number cleared, Id() gives 0 again and a later Save inserts a new header
        // instead of updating the deleted one.
        head.setNull(QStringLiteral("VB_ID"));
        head.post();
        return;
    } else {
        connection_.exec(
            QStringLiteral("UPDATE VAREBESTILLING SET VB_REFERANSE = ?, VB_STATUS = ?, VB_AN_ID = ?, "
                           "VB_KU_ID = ? WHERE VB_ID = ?"),
            {reference, status, holderAn_Id, customer, id});
    }
    // The stored lines are replaced as a whole, so lines removed or changed in memory need no
    // comparison. For a header just inserted there is nothing to remove.
    connection_.exec(QStringLiteral("DELETE FROM VAREBESTILLINGLINJE WHERE VBL_VB_ID = ?"), {id});
    QList<qint64> lineIds;
    for (int row = 0; row < lines.recordCount(); ++row) {
        const qint64 lineId = series.GetID(QStringLiteral("VBL_ID"));
        // Kept in row order: entry 0 belongs to row 0, which the loop after the commit relies on.
        lineIds.append(lineId);
        const QString scanned = lines.valueAt(row, lines.fieldIndex(QStringLiteral("VBL_TERMINAL_VA_ID")))
                                    .toString()
                                    .left(20)
                                    .trimmed();
        // An unknown product number is stored as null, while the scanned number is kept so that
        // LoadOpen can build the line's name from it.
        connection_.exec(
            QStringLiteral("INSERT INTO VAREBESTILLINGLINJE (VBL_ID, VBL_VB_ID, VBL_VA_ID, VBL_ANTALL, "
                           "VBL_TERMINAL_VA_ID) VALUES (?, ?, ?, ?, ?)"),
            {lineId, id, textOrNull(tables.Va_IdAt(row)), tables.QuantityAt(row).toSqlValue(),
             textOrNull(scanned)});
    }
    transaction.commit();
    // The numbers are the tables' only once the rows are stored, so the booking sends the stored ones.
    head.edit();
    head.setValue(QStringLiteral("VB_ID"), id);
    head.setValue(QStringLiteral("VB_STATUS"), status);
    head.post();
    // Writing the numbers moves the current line, so its place is kept and restored below. It is
    // below 0 when there is no current line.
    const int current = lines.recNo();
    const bool batch = tables.BatchMode();
    tables.SetBatchMode(true);
    lines.DisableControls();
    for (int row = 0; row < lineIds.size(); ++row) {
        lines.setRecNo(row);
        lines.edit();
        lines.setValue(QStringLiteral("VBL_ID"), lineIds.at(row));
        lines.post();
    }
    if (current >= 0)
        lines.setRecNo(current);
    lines.EnableControls();
    tables.SetBatchMode(batch);
}

void PurchaseOrderStore::Delete(qint64 VB_ID)
{
    // One transaction for both deletes, so the header and its lines go together.
    db::Transaction transaction(connection_);
    connection_.exec(QStringLiteral("DELETE FROM VAREBESTILLINGLINJE WHERE VBL_VB_ID = ?"), {VB_ID});
    connection_.exec(QStringLiteral("DELETE FROM VAREBESTILLING WHERE VB_ID = ?"), {VB_ID});
    transaction.commit();
}

void PurchaseOrderStore::SetStatus(qint64 VB_ID, int status)
{
    connection_.exec(QStringLiteral("UPDATE VAREBESTILLING SET VB_STATUS = ? WHERE VB_ID = ?"),
                     {status, VB_ID});
}
