/*
 * Turns a purchase order into a list of SQL commands and runs them on the back office's
 * connection. LineRows picks the rows to send, Commands builds the texts and parameters without
 * touching a database, and Book runs them in list order and reads the answer. The order matters:
 * the temporary tables must exist before the inserts, and the inserts must be done before the
 * closing SELECT. LineRows sends the numbers held in memory, so the order has to be stored before
 * it is booked.
 */
#include "stock/purchase/PurchaseOrderBooking.h"

#include "frame/db/Connection.h"
#include "stock/purchase/PurchaseOrderTables.h"

namespace {

// Rows per insert, well below the server's 2100 parameters.
constexpr int linesPerCommand = 500;

// The DROP comes first so that a second booking in the same session does not meet the table left
// by the one before. Both names and the columns go in by a single arg call, so the inserted text
// is not searched for place marks again.
QString recreated(const QString& table, const QString& columns)
{
    return QStringLiteral("DROP TABLE IF EXISTS \"%1\";\nCREATE TEMP TABLE \"%1\" %2;\n").arg(table, columns);
}

} // namespace

QList<QVariantList> PurchaseOrderBooking::LineRows(const PurchaseOrderTables& tables)
{
    const db::MemTable& lines = tables.memVarebestillingLinje;
    QList<QVariantList> rows;
    for (int row = 0; row < tables.LineCount(); ++row) {
        // A line with quantity 0 stays in the order but is not sent.
        if (tables.QuantityAt(row).isZero())
            continue;
        // The cells follow the column order of #VAREBESTILLINGLINJE, as the insert names no
        // columns.
        rows.append({lines.valueAt(row, lines.fieldIndex(QStringLiteral("VBL_ID"))).toLongLong(), tables.Id(),
                     tables.Va_IdAt(row), tables.QuantityAt(row).toSqlValue()});
    }
    return rows;
}

QList<PurchaseOrderBooking::Command> PurchaseOrderBooking::Commands(const Header& h,
                                                                    const QList<QVariantList>& lines,
                                                                    const db::SqlDialect& dialect)
{
    QList<Command> commands;
    // The empty parameter list is what makes Book run this text as a batch of several statements.
    commands.append(
        {recreated(QStringLiteral("#VAREBESTILLING"),
                   QStringLiteral("(VB_ID int, VB_AVDNR VARCHAR(20), KASSENR VARCHAR(10), VB_AN_ID CHAR(10), "
                                  "VB_OP_ID INT, VB_TIDSPUNKT %1, VB_REFERANSE VARCHAR(30), VB_KU_ID INT)")
                       .arg(dialect.dateTimeType())) +
             recreated(QStringLiteral("#VAREBESTILLINGLINJE"),
                       QStringLiteral("(VBL_ID INT, VBL_VB_ID INT, VBL_VA_ID CHAR(20), VBL_ANTALL %1)")
                           .arg(dialect.floatType())),
         {}});
    // Eight values in the order the columns were created. VB_OP_ID goes as null, and the date is
    // sent as the start of its day.
    commands.append(
        {QStringLiteral("INSERT INTO \"#VAREBESTILLING\" VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
         {h.VB_ID, h.VB_AVDNR, h.KASSENR, h.VB_AN_ID, QVariant(),
          db::SqlDialect::dateTimeText(h.VB_TIDSPUNKT.startOfDay()), h.VB_REFERANSE, h.VB_KU_ID}});
    // With 1200 lines this gives inserts of 500, 500 and 200 rows. A full one carries 500 * 4 =
    // 2000 parameters. Without lines no insert is made.
    for (qsizetype first = 0; first < lines.size(); first += linesPerCommand) {
        const qsizetype count = qMin<qsizetype>(linesPerCommand, lines.size() - first);
        QStringList values;
        QVariantList params;
        for (qsizetype row = first; row < first + count; ++row) {
            values.append(QStringLiteral("(?, ?, ?, ?)"));
            // Adds the row's four cells one by one, so the parameters match the four question
            // marks just added.
            params.append(lines.at(row));
        }
        commands.append({QStringLiteral("INSERT INTO \"#VAREBESTILLINGLINJE\" VALUES ") +
                             values.join(QStringLiteral(", ")),
                         params});
    }
    commands.append({QStringLiteral("SELECT LumoraPOSVareBestilling() AS Or_Id"), {}});
    return commands;
}

qint64 PurchaseOrderBooking::Book(db::Connection& backOffice, const Header& header,
                                  const QList<QVariantList>& lines)
{
    qint64 created = -1;
    for (const Command& command : Commands(header, lines, backOffice.dialect())) {
        // The command that returns rows is told by its first word, so a changed text must still
        // begin with SELECT.
        if (command.sql.startsWith(QLatin1String("SELECT"))) {
            const db::Rows rows = backOffice.query(command.sql);
            // No row, no such column or a null value leaves the result at -1.
            if (!rows.isEmpty() && rows.columnIndex(QStringLiteral("Or_Id")) >= 0 &&
                !rows.isNull(0, QStringLiteral("Or_Id")))
                created = rows.value(0, QStringLiteral("Or_Id")).toLongLong();
        } else if (command.params.isEmpty()) {
            backOffice.execBatch(command.sql);
        } else {
            backOffice.exec(command.sql, command.params);
        }
    }
    return created;
}
