/*
 * Carries one stock adjustment into the back office's database in a single pass over one
 * connection. Book first makes sure the kind's procedure exists, then fills temporary tables from
 * the document and last runs the procedure, which finds its input in those tables. The three steps
 * have to share the connection, since a temporary table is visible only to the session that made
 * it. Transfers and consumptions go over as one flat table with the header repeated on each row,
 * discrepancies as a header table and a line table.
 */
#include "stock/adjustment/StockAdjustmentBooking.h"

#include "frame/db/SqlDialect.h"
#include "frame/Exception.h"
#include "stock/adjustment/StockAdjustmentTables.h"

namespace {

// Dropping first lets the same connection book again: a table left from an earlier attempt would
// otherwise make the CREATE fail. The column list must arrive with its own placeholders already
// filled in.
QString recreated(const QString& table, const QString& columns)
{
    return QStringLiteral("DROP TABLE IF EXISTS \"%1\";\nCREATE TEMP TABLE \"%1\" %2;\n").arg(table, columns);
}

// Each row must hold exactly as many values as columns says, because the placeholders are built
// from that number and not from the row. An empty list sends no command at all.
void insertRows(db::Connection& backOffice, const QString& table, int columns,
                const QList<QVariantList>& rows)
{
    // Rows per insert, well below the server's 2100 parameters.
    const int perCommand = 2000 / columns;
    const QString row = QLatin1Char('(') +
                        QStringList(columns, QStringLiteral("?")).join(QStringLiteral(", ")) +
                        QLatin1Char(')');
    // With 10 columns a command takes 2000 / 10 = 200 rows, so 450 rows go as 200, 200 and 50.
    // With 11 columns it takes 181 rows, which is 1991 parameters.
    for (qsizetype first = 0; first < rows.size(); first += perCommand) {
        const qsizetype count = qMin<qsizetype>(perCommand, rows.size() - first);
        QVariantList params;
        // Appending a list to a list adds its values one by one, so params stays flat and follows
        // the order of the question marks.
        for (qsizetype index = first; index < first + count; ++index)
            params.append(rows.at(index));
        backOffice.exec(QStringLiteral("INSERT INTO \"%1\" VALUES ").arg(table) +
                            QStringList(int(count), row).join(QStringLiteral(", ")),
                        params);
    }
}

// An empty text is passed as an invalid QVariant, so that no remark and an empty remark do not
// become two different values.
QVariant bookedTextOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The INSERT names no columns, so the values of a row must follow the order of the CREATE text
// exactly. A change to one has to be made in the other and in the column count given to
// insertRows.
void bookFlat(db::Connection& backOffice, const StockAdjustmentTables& tables,
              const StockAdjustmentBooking::Header& h)
{
    const StockAdjustmentKind& kind = tables.Kind();
    const bool transfer = kind.document == StockAdjustmentKind::Document::Transfer;
    const QString table = QLatin1Char('#') + kind.shopTable;
    const db::SqlDialect& dialect = backOffice.dialect();
    const QString remark =
        transfer ? QStringLiteral("IF_INFO VARCHAR(255)") : QStringLiteral("IFO_KOMMENTAR VARCHAR(255)");
    // For a transfer %1 becomes IF and %5 becomes IFL, which gives IF_ID beside IFL_ID and
    // IFL_VA_ID. The customer column is there for a transfer only.
    backOffice.execBatch(recreated(
        table,
        QStringLiteral("(%1_ID INT, %1_AVDNR VARCHAR(10), %1_KASSENR VARCHAR(10), %1_AN_ID VARCHAR(10), "
                       "%1_TIDSPUNKT %2, %1_STATUS INT, %3%4, %5_ID INT, %5_VA_ID VARCHAR(20), %5_ANTALL %6)")
            .arg(kind.headerPrefix, dialect.dateTimeType(),
                 transfer ? QStringLiteral("IF_IK_KU_ID INT, ") : QString(), remark, kind.linePrefix,
                 dialect.floatType())));
    const QVariant remarkValue = bookedTextOrNull(tables.Remark().trimmed());
    QList<QVariantList> rows;
    for (int row = 0; row < tables.LineCount(); ++row) {
        // A line that moves or uses nothing is not sent. When this leaves no rows, the table is
        // still created and the procedure still runs, on an empty table.
        if (tables.QuantityAt(row).isZero())
            continue;
        // The date goes as the start of its day, without a time, and the status is a fixed 0 here,
        // not the document's own.
        QVariantList values{tables.Id(),
                            h.AVDNR,
                            h.KASSENR,
                            h.AN_ID,
                            db::SqlDialect::dateTimeText(h.TIDSPUNKT.startOfDay()),
                            0};
        if (transfer)
            values << tables.DepartmentCustomerId();
        // A line id of 0 or below is sent as an empty value rather than as a number.
        const qint64 lineId = tables.LineIdAt(row);
        values << remarkValue << (lineId > 0 ? QVariant(lineId) : QVariant()) << tables.Va_IdAt(row)
               << tables.QuantityAt(row).toSqlValue();
        rows.append(values);
    }
    // Six header columns, the remark and three line columns make 10; the transfer's customer makes
    // 11.
    insertRows(backOffice, table, transfer ? 11 : 10, rows);
}

// Lines with quantity 0 are kept, unlike in bookFlat, because a counted stock of 0 is a valid
// result. The lines point to their header through BHAL_BHA_ID, which gets the same document id as
// BHA_ID.
void bookDiscrepancy(db::Connection& backOffice, const StockAdjustmentTables& tables,
                     const StockAdjustmentBooking::Header& h)
{
    const db::SqlDialect& dialect = backOffice.dialect();
    backOffice.execBatch(
        recreated(QStringLiteral("#BEHOLDNINGSAVVIK"),
                  QStringLiteral("(BHA_ID int, BHA_AVDNR char(20), BHA_KASSENR char(20), BHA_AN_ID char(10), "
                                 "BHA_TIDSPUNKT %1, BHA_STATUS int)")
                      .arg(dialect.dateTimeType())) +
        recreated(QStringLiteral("#BEHOLDNINGSAVVIKLINJE"),
                  QStringLiteral(
                      "(BHAL_ID int, BHAL_BHA_ID int, BHAL_VA_ID char(20), BHAL_TEORETISK_BEHOLDNING %1, "
                      "BHAL_FAKTISK_BEHOLDNING %1, BHAL_TERMINAL_VA_ID varchar(20))")
                      .arg(dialect.floatType())));
    // The header is written once whatever the number of lines, and it carries the document's
    // actual status.
    backOffice.exec(QStringLiteral("INSERT INTO \"#BEHOLDNINGSAVVIK\" VALUES (?, ?, ?, ?, ?, ?)"),
                    {tables.Id(), h.AVDNR, h.KASSENR, h.AN_ID,
                     db::SqlDialect::dateTimeText(h.TIDSPUNKT.startOfDay()), tables.Status()});
    // The scanned text is cut to 20 characters to fit BHAL_TERMINAL_VA_ID, and an empty one
    // becomes an empty value.
    QList<QVariantList> rows;
    for (int row = 0; row < tables.LineCount(); ++row)
        rows.append({tables.LineIdAt(row), tables.Id(), tables.Va_IdAt(row), 0.0,
                     tables.QuantityAt(row).toSqlValue(),
                     bookedTextOrNull(tables.ScannedAt(row).left(20).trimmed())});
    insertRows(backOffice, QStringLiteral("#BEHOLDNINGSAVVIKLINJE"), 6, rows);
}

} // namespace

db::Rows StockAdjustmentBooking::Book(db::Connection& backOffice, const StockAdjustmentTables& tables,
                                      const Header& header)
{
    const StockAdjustmentKind& kind = tables.Kind();
    // Checked before any table is made, so a missing procedure stops the booking with a readable
    // message and nothing written.
    if (backOffice.query(backOffice.dialect().routineExistsQuery(), {kind.procedure}).isEmpty()) {
        if (kind.document == StockAdjustmentKind::Document::Discrepancy)
            throw Exception(QStringLiteral("Prosedyren %1 ble ikke funnet").arg(kind.procedure));
        throw Exception(
            QStringLiteral("Klarte ikke å lage oppdatere %1 i Lumora fordi prosedyren %2 ikke ble funnet")
                .arg(kind.document == StockAdjustmentKind::Document::Transfer
                         ? QStringLiteral("internflytting")
                         : QStringLiteral("Internforbruk"),
                     kind.procedure));
    }
    if (kind.document == StockAdjustmentKind::Document::Discrepancy)
        bookDiscrepancy(backOffice, tables, header);
    else
        bookFlat(backOffice, tables, header);
    // Only a transfer is called as a source of rows, which go back to the caller; the other two
    // kinds return an empty result even though they were booked.
    if (kind.document == StockAdjustmentKind::Document::Transfer)
        return backOffice.query(QStringLiteral("SELECT * FROM %1()").arg(kind.procedure));
    backOffice.query(QStringLiteral("SELECT %1()").arg(kind.procedure));
    return {};
}
