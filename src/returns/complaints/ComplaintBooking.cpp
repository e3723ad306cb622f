/*
 * Hands a complaint to the back office through two temporary tables, one row for the head and one
 * for each line. Everything runs on the one connection passed in, because temporary tables are
 * visible only to the session that made them. Values missing in the complaint are passed as null
 * and not as 0 or blank text.
 */
#include "returns/complaints/ComplaintBooking.h"

#include "frame/db/Connection.h"
#include "returns/complaints/ComplaintTables.h"

namespace {

// Dropped first because a temporary table can outlive its transaction, and a second booking on the
// same session would otherwise meet the old one. Both places marked %1 take the table's name.
QString recreatedTable(const QString& table, const QString& columns)
{
    return QStringLiteral("DROP TABLE IF EXISTS \"%1\";\nCREATE TEMP TABLE \"%1\" %2;\n").arg(table, columns);
}

// " 12 " becomes "12", and blanks alone become null.
QVariant trimmedOrNull(const QString& text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed());
}

} // namespace

void ComplaintBooking::Book(db::Connection& backOffice, const Header& h, const ComplaintTables& tables)
{
    const db::SqlDialect& dialect = backOffice.dialect();
    const db::MemTable& lines = tables.memReklamasjonLinje;
    // Opened before the first statement and committed last, so an exception on the way leaves
    // nothing half booked.
    db::Transaction transaction(backOffice);
    backOffice.execBatch(
        recreatedTable(
            QStringLiteral("#REKLAMASJON"),
            QStringLiteral("(REK_ID int NOT NULL, REK_OP_ID int NULL, REK_AVDNR varchar(10), REK_KASSENR "
                           "varchar(10), REK_AN_ID char(10) NOT NULL, REK_TIDSPUNKT %1 NOT NULL, "
                           "REK_STATUS smallint NOT NULL)")
                .arg(dialect.dateTimeType())) +
        recreatedTable(
            QStringLiteral("#REKLAMASJONLINJE"),
            QStringLiteral("(REKL_ID int NOT NULL, REKL_REK_ID int NOT NULL, REKL_GR_ID int NULL, "
                           "REKL_VA_ID char(20) NOT NULL, REKL_OL_ID int NULL, REKL_ANTALL %1 NOT NULL, "
                           "REKL_BESTNR varchar(50) NULL, REKL_KOMMENTAR varchar(255) NULL, REKL_TYPE "
                           "int NOT NULL)")
                .arg(dialect.floatType())));
    // Values go in by position, so their order must follow the column list above; the null is
    // REK_OP_ID and the closing 1 is REK_STATUS.
    backOffice.exec(
        QStringLiteral("INSERT INTO \"#REKLAMASJON\" VALUES (?, NULL, ?, ?, ?, %1, 1)").arg(dialect.now()),
        {h.REK_ID, h.REK_AVDNR, h.REK_KASSENR, h.REK_AN_ID});
    for (int row = 0; row < tables.LineCount(); ++row) {
        const QVariant saleLine = lines.valueAt(row, lines.fieldIndex(QStringLiteral("REKL_OL_ID")));
        const qint64 reason = tables.ReasonAt(row);
        backOffice.exec(
            QStringLiteral("INSERT INTO \"#REKLAMASJONLINJE\" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {lines.valueAt(row, lines.fieldIndex(QStringLiteral("REKL_ID"))).toLongLong(), h.REK_ID,
             reason > 0 ? QVariant(reason) : QVariant(), tables.Va_IdAt(row),
             saleLine.isNull() ? QVariant() : QVariant(saleLine.toLongLong()),
             tables.QuantityAt(row).toSqlValue(),
             trimmedOrNull(lines.valueAt(row, lines.fieldIndex(QStringLiteral("REKL_BESTNR"))).toString()),
             trimmedOrNull(lines.valueAt(row, lines.fieldIndex(QStringLiteral("REKL_KOMMENTAR"))).toString()),
             int(tables.TypeAt(row))});
    }
    // Called before the commit, with the rows already in place for it to read.
    backOffice.query(QStringLiteral("SELECT LumoraPOSReklamasjon() AS Done"));
    transaction.commit();
}
