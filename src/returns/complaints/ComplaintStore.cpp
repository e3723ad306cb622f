/*
 * Writes a complaint with its lines to the shop database and keeps its status. Save puts the head
 * and all lines in one transaction and writes the new numbers back to the lines in memory only
 * after the commit, so an exception before that leaves those lines unchanged. A new complaint
 * starts with status 1; SetBooked moves it to 2 in a statement of its own, outside that
 * transaction.
 */
#include "returns/complaints/ComplaintStore.h"

#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "returns/complaints/ComplaintTables.h"

namespace {

// Text of spaces only becomes NULL rather than an empty string, and other text loses its outer
// spaces: " A12 " is stored as "A12".
QVariant textOrNull(const QString& text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed());
}

} // namespace

qint64 ComplaintStore::Save(ComplaintTables& tables, const QString& An_Id, qint64 Rek_Id)
{
    db::MemTable& lines = tables.memReklamasjonLinje;
    db::Transaction transaction(connection_);
    db::NumberSeries series(connection_);
    qint64 id = Rek_Id;
    if (id == 0) {
        id = series.GetID(QStringLiteral("REK_ID"));
        connection_.exec(
            QStringLiteral("INSERT INTO REKLAMASJON (REK_ID, REK_AN_ID, REK_TIDSPUNKT, REK_STATUS) "
                           "VALUES (?, ?, %1, 1)")
                .arg(connection_.dialect().now()),
            {id, An_Id});
    } else {
        // A complaint stored before keeps its number, time and status; only REK_AN_ID changes.
        connection_.exec(QStringLiteral("UPDATE REKLAMASJON SET REK_AN_ID = ? WHERE REK_ID = ?"),
                         {An_Id, id});
        // Lines deleted in memory since the last save must go here too, so all are removed and
        // inserted again. Each save therefore gives every line a new REKL_ID.
        connection_.exec(QStringLiteral("DELETE FROM REKLAMASJONLINJE WHERE REKL_REK_ID = ?"), {id});
    }
    QList<qint64> lineIds;
    for (int row = 0; row < tables.LineCount(); ++row) {
        const qint64 lineId = series.GetID(QStringLiteral("REKL_ID"));
        lineIds.append(lineId);
        // Null when the line belongs to no sale line.
        const QVariant saleLine = lines.valueAt(row, lines.fieldIndex(QStringLiteral("REKL_OL_ID")));
        const qint64 reason = tables.ReasonAt(row);
        // A sale line not saved yet is kept by the booking, but the shop's key allows only saved ones.
        connection_.exec(
            QStringLiteral(
                "INSERT INTO REKLAMASJONLINJE (REKL_ID, REKL_REK_ID, REKL_GR_ID, REKL_VA_ID, REKL_OL_ID, "
                "REKL_ANTALL, REKL_BESTNR, REKL_KOMMENTAR, REKL_TYPE) VALUES (?, ?, ?, ?, "
                "(SELECT OL_ID FROM ORDRELINJE WHERE OL_ID = ?), ?, ?, ?, ?)"),
            {lineId, id, reason > 0 ? QVariant(reason) : QVariant(), tables.Va_IdAt(row),
             saleLine.isNull() ? QVariant() : QVariant(saleLine.toLongLong()),
             tables.QuantityAt(row).toSqlValue(),
             textOrNull(lines.valueAt(row, lines.fieldIndex(QStringLiteral("REKL_BESTNR"))).toString()),
             textOrNull(lines.valueAt(row, lines.fieldIndex(QStringLiteral("REKL_KOMMENTAR"))).toString()),
             int(tables.TypeAt(row))});
    }
    transaction.commit();
    // The loop below moves the current record, so the user's row is kept here and restored
    // afterwards.
    const int current = lines.recNo();
    lines.DisableControls();
    for (int row = 0; row < lineIds.size(); ++row) {
        lines.setRecNo(row);
        lines.edit();
        lines.setValue(QStringLiteral("REKL_ID"), lineIds.at(row));
        lines.setValue(QStringLiteral("REKL_REK_ID"), id);
        lines.post();
    }
    if (current >= 0)
        lines.setRecNo(current);
    lines.EnableControls();
    return id;
}

int ComplaintStore::Status(qint64 Rek_Id)
{
    return connection_.query(QStringLiteral("SELECT REK_STATUS FROM REKLAMASJON WHERE REK_ID = ?"), {Rek_Id})
        .first(QStringLiteral("REK_STATUS"))
        .toInt();
}

void ComplaintStore::SetBooked(qint64 Rek_Id)
{
    connection_.exec(QStringLiteral("UPDATE REKLAMASJON SET REK_STATUS = 2 WHERE REK_ID = ?"), {Rek_Id});
}
