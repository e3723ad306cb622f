/*
 * Reads and changes the state of the count in the shop database, and carries out its completion.
 * Complete owns the transaction: it inserts the settlement, lets writeCountReceipt turn the count
 * lines into a receipt, calls the caller's slip printing, and has stamp tie the open rows to the
 * settlement before the mode is switched off. The two private steps begin and commit nothing
 * themselves, so they rely on being called inside that transaction.
 */
#include "stock/count/StockCountSession.h"

#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/db/SqlDialect.h"

bool StockCountSession::InProgress() const
{
    return connection_.query(QStringLiteral("SELECT IN_VARETELLING_MODUS FROM INNSTILLINGER"))
               .first(QStringLiteral("IN_VARETELLING_MODUS"))
               .toInt() != 0;
}

void StockCountSession::SetInProgress(bool inProgress)
{
    connection_.exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_VARETELLING_MODUS = ?"),
                     {inProgress ? 1 : 0});
}

bool StockCountSession::SalesOrReceiptsUnsettled() const
{
    // Only receipts with status 0 count here, while stamp later takes every unsettled one whose
    // status is not 2. The goods receipts are queried only when no such receipt is found.
    return connection_
                   .query(QStringLiteral(
                       "SELECT COUNT(*) AS N FROM ORDRE WHERE OR_OP_ID IS NULL AND OR_STATUS = 0"))
                   .first(QStringLiteral("N"))
                   .toInt() > 0 ||
           connection_.query(QStringLiteral("SELECT COUNT(*) AS N FROM VAREMOTTAK WHERE VM_OP_ID IS NULL"))
                   .first(QStringLiteral("N"))
                   .toInt() > 0;
}

std::optional<QDateTime> StockCountSession::CompletedWaiting() const
{
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT MAX(OP_TIDSPUNKT) AS T FROM OPPGJOR WHERE OP_TYPE = 'VARETELLING' AND "
                       "OP_OPPDATERTTIDSPUNKT IS NULL"));
    // MAX without a matching row still returns one row, holding NULL, so testing for an empty
    // result alone would not be enough.
    if (rows.isEmpty() || rows.isNull(0, QStringLiteral("T")))
        return std::nullopt;
    return rows.dateTime(0, QStringLiteral("T"));
}

qint64 StockCountSession::Complete(const QString& An_Id, const std::function<void(qint64 Op_Id)>& printSlip)
{
    connection_.beginTransaction();
    try {
        const qint64 Op_Id = db::NumberSeries(connection_).GetID(QStringLiteral("OP_ID"));
        connection_.exec(
            QStringLiteral("INSERT INTO OPPGJOR (OP_ID, OP_AN_ID, OP_TIDSPUNKT, OP_TYPE, OP_STATUS) "
                           "VALUES (?, ?, %1, 'VARETELLING', 0)")
                .arg(connection_.dialect().now()),
            {Op_Id, An_Id});
        // The receipt is written without OR_OP_ID and must exist before stamp runs, which then
        // gives it the settlement's id together with the other open receipts.
        writeCountReceipt(An_Id);
        // The count lines are already deleted at this point, so the callback must have its sum and
        // line count from before Complete was called.
        printSlip(Op_Id);
        stamp(Op_Id);
        SetInProgress(false);
        connection_.commit();
        return Op_Id;
    } catch (...) {
        // The check avoids a rollback when the transaction has already ended; the bare throw
        // passes the original exception on to the caller.
        if (connection_.inTransaction())
            connection_.rollback();
        throw;
    }
}

void StockCountSession::writeCountReceipt(const QString& An_Id)
{
    db::NumberSeries series(connection_);
    const qint64 Or_Id = series.GetID(QStringLiteral("OR_ID"));
    const QString now = connection_.dialect().now();
    // The time is an SQL expression of the dialect and so is put into the text, not bound. Both %1
    // are replaced by the one arg call, giving the receipt the same expression for start and
    // finish.
    connection_.exec(
        QStringLiteral("INSERT INTO ORDRE (OR_ID, OR_KU_ID, OR_AN_ID, OR_TIDSPUNKT, "
                       "OR_TIDSPUNKTFERDIG, OR_STATUS, OR_VARETELLING) VALUES (?, 1, ?, %1, %1, 0, ?)")
            .arg(now),
        {Or_Id, An_Id, 1});
    const db::Rows lines = connection_.query(
        QStringLiteral("SELECT VL_ID, VL_VA_ID, VL_ANTALL, VL_SONER FROM VARETELLINGLINJE ORDER BY VL_ID"));
    for (int row = 0; row < lines.size(); ++row) {
        // The insert selects from VARE, so price and VAT rate are copied as they stand now, with
        // discount 0. The number of rows inserted shows whether the product was found.
        const qint64 Ol_Id = series.GetID(QStringLiteral("OL_ID"));
        // A line whose product has left the register has no price to count at: the whole completion stops.
        if (connection_.exec(QStringLiteral("INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, "
                                            "OL_RABATT, OL_SALGSPRIS, OL_MVASATS) SELECT ?, ?, VA_ID, ?, 0, "
                                            "VA_PRIS, VA_MVASATS FROM VARE WHERE VA_ID = ?"),
                             {Ol_Id, Or_Id, lines.value(row, QStringLiteral("VL_ANTALL")),
                              lines.value(row, QStringLiteral("VL_VA_ID")).toString().trimmed()}) != 1)
            throw Exception(QStringLiteral("Varenummer %1 finnes ikke i vareregisteret")
                                .arg(lines.value(row, QStringLiteral("VL_VA_ID")).toString().trimmed()));
        const QString zones = lines.value(row, QStringLiteral("VL_SONER")).toString().trimmed();
        if (!zones.isEmpty())
            connection_.exec(
                QStringLiteral("INSERT INTO ORDRELINJESONER (OLS_OL_ID, OLS_SONER) VALUES (?, ?)"),
                {Ol_Id, zones});
        // Deleting by id removes just the lines carried over to the receipt; a line the query did
        // not return stays in the table.
        connection_.exec(QStringLiteral("DELETE FROM VARETELLINGLINJE WHERE VL_ID = ?"),
                         {lines.value(row, QStringLiteral("VL_ID"))});
    }
}

// Rows are picked by their missing settlement id, so those of earlier settlements keep theirs. The
// settlement itself is found by its id and gets its finishing time.
void StockCountSession::stamp(qint64 Op_Id)
{
    connection_.exec(
        QStringLiteral("UPDATE ORDRE SET OR_OP_ID = ? WHERE OR_OP_ID IS NULL AND OR_STATUS <> 2"), {Op_Id});
    connection_.exec(QStringLiteral("UPDATE LOGG SET LO_OP_ID = ? WHERE LO_OP_ID IS NULL"), {Op_Id});
    connection_.exec(QStringLiteral("UPDATE EKSTRAANSATTOPPGJOR SET EAO_OP_ID = ? WHERE EAO_OP_ID IS NULL"),
                     {Op_Id});
    connection_.exec(QStringLiteral("UPDATE OPPGJOR SET OP_TIDSPUNKTFERDIG = %1 WHERE OP_ID = ?")
                         .arg(connection_.dialect().now()),
                     {Op_Id});
    connection_.exec(QStringLiteral("UPDATE VAREMOTTAK SET VM_OP_ID = ? WHERE VM_OP_ID IS NULL"), {Op_Id});
    connection_.exec(QStringLiteral("UPDATE KASSEUTTAK SET KAU_OP_ID = ? WHERE KAU_OP_ID IS NULL"), {Op_Id});
}
