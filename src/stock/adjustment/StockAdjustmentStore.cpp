/*
 * Moves one stock adjustment document between the shop database and the memory tables. The SQL is
 * mostly built from table and column names of the kind, with separate branches where a stock
 * discrepancy or a transfer differs. LoadSaved fills the tables from a joined query. Save stores
 * the header, replaces the lines and then hands the new numbers back to the tables, while Delete
 * and SetStatus change the database alone. Column names come from the tables given to the
 * constructor, so the tables passed to LoadSaved and Save must be of that same kind.
 */
#include "stock/adjustment/StockAdjustmentStore.h"

#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "stock/adjustment/StockAdjustmentTables.h"

namespace {

// Empty text is passed on as a QVariant without a value instead of an empty string. Save uses this
// for the product number of an unknown product and for a missing scanned number.
QVariant storedTextOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

QString StockAdjustmentStore::header(const QString& column) const
{
    return tables_.Kind().headerColumn(column);
}

QString StockAdjustmentStore::line(const QString& column) const
{
    return tables_.Kind().lineColumn(column);
}

bool StockAdjustmentStore::LoadSaved(StockAdjustmentTables& tables)
{
    const StockAdjustmentKind& kind = tables.Kind();
    const bool discrepancy = kind.document == StockAdjustmentKind::Document::Discrepancy;
    const QString id = header(QStringLiteral("ID"));
    const QString reference = kind.headerReference();
    // The query below joins header and lines with an inner join, so a header without lines would
    // never be found again. The delete does not look at the status.
    if (discrepancy)
        connection_.exec(QStringLiteral("DELETE FROM %1 WHERE NOT EXISTS (SELECT 1 FROM %2 WHERE %3 = %1.%4)")
                             .arg(kind.shopTable, kind.lineTable(), reference, id));
    // A stock discrepancy keeps its lines of unknown products and the employee it was saved by.
    const QString joins =
        discrepancy ? QStringLiteral("JOIN ANSATT a ON a.AN_ID = h.BHA_AN_ID LEFT JOIN VARE v "
                                     "ON v.VA_ID = l.BHAL_VA_ID")
                    : QStringLiteral("JOIN VARE v ON v.VA_ID = l.%1").arg(line(QStringLiteral("VA_ID")));
    // Each result row holds the header columns beside one line, so the header is read from row 0
    // and the lines from all rows. This relies on a single document having the saved status. The
    // join to ANSATT adds no columns; it leaves out a discrepancy whose employee is not found
    // there.
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT h.*, l.*, v.VA_NAVN FROM %1 h JOIN %2 l ON l.%3 = h.%4 %5 WHERE h.%6 = ? "
                       "ORDER BY h.%4, l.%7")
            .arg(kind.shopTable, kind.lineTable(), reference, id, joins, header(QStringLiteral("STATUS")),
                 line(QStringLiteral("ID"))),
        {kind.savedStatus});
    // Nothing has been written to the tables yet, so they keep their content when there is no
    // saved document.
    if (rows.isEmpty())
        return false;
    // NewHeader empties both tables, so it has to run before the number, the remark and the lines
    // are filled in.
    tables.NewHeader(rows.value(0, header(QStringLiteral("AN_ID"))).toString().trimmed(),
                     rows.dateTime(0, header(QStringLiteral("TIDSPUNKT"))),
                     rows.value(0, header(QStringLiteral("STATUS"))).toInt());
    // With the stored number in the header, the next Save updates this document instead of
    // inserting another.
    tables.SetHeader(id, rows.value(0, id).toLongLong());
    if (!kind.remarkColumn.isEmpty() && !rows.isNull(0, kind.remarkColumn))
        tables.SetRemark(rows.value(0, kind.remarkColumn).toString());
    // The department's number and name are not stored; its id is.
    if (kind.document == StockAdjustmentKind::Document::Transfer)
        tables.SetHeader(QStringLiteral("IF_IK_KU_ID"),
                         rows.value(0, QStringLiteral("IF_IK_KU_ID")).toLongLong());
    db::MemTable& lines = tables.lines;
    // The earlier mode is remembered and put back at the end, so a caller that is already in batch
    // mode stays in it.
    const bool batch = tables.BatchMode();
    tables.SetBatchMode(true);
    lines.DisableControls();
    for (int row = 0; row < rows.size(); ++row) {
        const QString vaId = rows.value(row, line(QStringLiteral("VA_ID"))).toString().trimmed();
        lines.append();
        lines.setValue(line(QStringLiteral("ID")), rows.value(row, line(QStringLiteral("ID"))).toLongLong());
        lines.setValue(line(QStringLiteral("VA_ID")), vaId);
        lines.setValue(kind.quantityColumn,
                       QVariant::fromValue(Quantity::fromSqlValue(rows.value(row, kind.quantityColumn))));
        if (discrepancy) {
            // The cut to 20 characters comes before the trim, so leading spaces count: 2 spaces
            // and 20 digits leave 18 digits. Save cuts the same way.
            const QString scanned =
                rows.value(row, QStringLiteral("BHAL_TERMINAL_VA_ID")).toString().left(20).trimmed();
            lines.setValue(QStringLiteral("BHAL_TERMINAL_VA_ID"), scanned);
            lines.setValue(QStringLiteral("BHAL_TEORETISK_BEHOLDNING"),
                           QVariant::fromValue(Quantity::fromSqlValue(
                               rows.value(row, QStringLiteral("BHAL_TEORETISK_BEHOLDNING")))));
            // A line of an unknown product has no VARE row to take a name from, so its text is
            // built again from the scanned number.
            lines.setValue(QStringLiteral("BHAL_VA_NAVN"),
                           vaId.isEmpty() ? StockAdjustmentTables::UnknownProductName(scanned)
                                          : rows.value(row, QStringLiteral("VA_NAVN")).toString().trimmed());
        } else {
            lines.setValue(line(QStringLiteral("VA_NAVN")),
                           rows.value(row, QStringLiteral("VA_NAVN")).toString().trimmed());
        }
        lines.post();
    }
    lines.first();
    lines.EnableControls();
    tables.SetBatchMode(batch);
    return true;
}

// An id of 0 means an insert, any other id an update or, for a discrepancy without lines, a
// removal. The tables receive their new numbers after the commit, so an exception before it leaves
// them with the old ones.
void StockAdjustmentStore::Save(StockAdjustmentTables& tables, const QString& holderAn_Id, int status)
{
    const StockAdjustmentKind& kind = tables.Kind();
    const bool discrepancy = kind.document == StockAdjustmentKind::Document::Discrepancy;
    const bool transfer = kind.document == StockAdjustmentKind::Document::Transfer;
    db::MemTable& lines = tables.lines;
    db::Transaction transaction(connection_);
    db::NumberSeries series(connection_);
    const QString idColumn = header(QStringLiteral("ID"));
    qint64 id = tables.Id();
    const QVariant remark = tables.Remark().trimmed();
    if (id == 0) {
        id = series.GetID(idColumn);
        QStringList columns{idColumn, header(QStringLiteral("AN_ID")), header(QStringLiteral("STATUS"))};
        QVariantList values{id, holderAn_Id, status};
        if (!kind.remarkColumn.isEmpty()) {
            columns << kind.remarkColumn;
            values << remark;
        }
        if (transfer) {
            columns << QStringLiteral("IF_IK_KU_ID");
            values << tables.DepartmentCustomerId();
        }
        // The time is the database's own expression and cannot be a bound value, so its column is
        // kept out of the list and added last. For a consumption with a remark the list has 4
        // columns, which gives "?, ?, ?, ?" followed by the time. Later saves leave this time as
        // it is.
        connection_.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4, %5)")
                             .arg(kind.shopTable, columns.join(QStringLiteral(", ")),
                                  header(QStringLiteral("TIDSPUNKT")),
                                  QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")),
                                  connection_.dialect().now()),
                         values);
    } else if (discrepancy && lines.isEmpty()) {
        // Lines go before their header. Clearing the number afterwards makes the document count as
        // not yet saved, so a later Save inserts a new one.
        connection_.exec(QStringLiteral("DELETE FROM BEHOLDNINGSAVVIKLINJE WHERE BHAL_BHA_ID = ?"), {id});
        connection_.exec(QStringLiteral("DELETE FROM BEHOLDNINGSAVVIK WHERE BHA_ID = ?"), {id});
        transaction.commit();
        tables.SetHeader(idColumn, QVariant());
        return;
    } else if (discrepancy) {
        connection_.exec(
            QStringLiteral("UPDATE BEHOLDNINGSAVVIK SET BHA_STATUS = ?, BHA_AN_ID = ? WHERE BHA_ID = ?"),
            {status, holderAn_Id, id});
    } else {
        // Employee and time stay as first stored here; holderAn_Id has no effect on this path. The
        // id is appended last because its placeholder stands in the WHERE part.
        QString set =
            QStringLiteral("%1 = ?, %2 = ?").arg(header(QStringLiteral("STATUS")), kind.remarkColumn);
        QVariantList values{status, remark};
        if (transfer) {
            set += QStringLiteral(", IF_IK_KU_ID = ?");
            values << tables.DepartmentCustomerId();
        }
        values << id;
        connection_.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(kind.shopTable, set, idColumn),
                         values);
    }
    // Lines are replaced as a whole, so removed and changed lines need no tracking. The price is
    // that line numbers change with each save.
    connection_.exec(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(kind.lineTable(), kind.headerReference()), {id});
    QList<qint64> lineIds;
    for (int row = 0; row < tables.LineCount(); ++row) {
        // LoadSaved sorts by this number, so with a rising series the lines come back in the order
        // they have now.
        const qint64 lineId = series.GetID(line(QStringLiteral("ID")));
        lineIds.append(lineId);
        QStringList columns{line(QStringLiteral("ID")), kind.headerReference(), line(QStringLiteral("VA_ID")),
                            kind.quantityColumn};
        QVariantList values{lineId, id, storedTextOrNull(tables.Va_IdAt(row)),
                            tables.QuantityAt(row).toSqlValue()};
        if (discrepancy) {
            columns << QStringLiteral("BHAL_TEORETISK_BEHOLDNING") << QStringLiteral("BHAL_TERMINAL_VA_ID");
            // The theoretical stock is not taken from the tables; the column gets 0.
            values << 0.0 << storedTextOrNull(tables.ScannedAt(row).left(20).trimmed());
        }
        connection_.exec(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(kind.lineTable(), columns.join(QStringLiteral(", ")),
                     QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            values);
    }
    transaction.commit();
    // The numbers are the tables' once the rows are stored, so the booking sends the stored ones.
    tables.SetHeader(idColumn, id);
    tables.SetHeader(header(QStringLiteral("STATUS")), status);
    // The loop below moves the current row, so the position is kept and restored. Index and row
    // match in lineIds because the lines have not changed since the inserts.
    const int current = lines.recNo();
    const bool batch = tables.BatchMode();
    tables.SetBatchMode(true);
    lines.DisableControls();
    for (int row = 0; row < lineIds.size(); ++row) {
        lines.setRecNo(row);
        lines.edit();
        lines.setValue(line(QStringLiteral("ID")), lineIds.at(row));
        lines.post();
    }
    if (current >= 0)
        lines.setRecNo(current);
    lines.EnableControls();
    tables.SetBatchMode(batch);
}

// Removes the lines before the header, both in one transaction. The memory tables are not touched
// and still hold the document and its number.
void StockAdjustmentStore::Delete(qint64 id)
{
    const StockAdjustmentKind& kind = tables_.Kind();
    db::Transaction transaction(connection_);
    connection_.exec(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(kind.lineTable(), kind.headerReference()), {id});
    connection_.exec(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(kind.shopTable, header(QStringLiteral("ID"))),
        {id});
    transaction.commit();
}

// Without An_Id the stored employee stays. With it, the employee column that Save filled is
// overwritten. The status in the memory tables is left to the caller.
void StockAdjustmentStore::SetStatus(qint64 id, int status, const QString& An_Id)
{
    const StockAdjustmentKind& kind = tables_.Kind();
    if (An_Id.isEmpty()) {
        connection_.exec(
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                .arg(kind.shopTable, header(QStringLiteral("STATUS")), header(QStringLiteral("ID"))),
            {status, id});
        return;
    }
    connection_.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                         .arg(kind.shopTable, header(QStringLiteral("STATUS")),
                              header(QStringLiteral("AN_ID")), header(QStringLiteral("ID"))),
                     {status, An_Id, id});
}
