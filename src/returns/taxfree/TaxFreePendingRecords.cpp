/*
 * Holds tax-free documents made for a receipt whose row was not yet in the database, and writes
 * the tie once it is. Entries wait in two in-memory lists keyed by Or_Id until ReceiptSaved works
 * through them. RecordCheque inserts a cheque row itself, while a form's row already exists and
 * only gets its TF_OR_ID filled in.
 */
#include "returns/taxfree/TaxFreePendingRecords.h"

#include "frame/db/Connection.h"

bool TaxFreePendingRecords::RecordCheque(db::Connection& connection, qint64 Or_Id, const QString& docId)
{
    // A missing receipt gives false before anything is written, which is what keeps the cheque
    // waiting in ReceiptSaved.
    if (connection.query(QStringLiteral("SELECT OR_ID FROM ORDRE WHERE OR_ID = ?"), {Or_Id}).isEmpty())
        return false;
    // The existence test sits inside the insert, so recording the same Or_Id and docId twice
    // leaves one row; that is why both values are bound twice.
    connection.exec(QStringLiteral("INSERT INTO TAXFREEGLOBALBLUE (TFGB_OR_ID, TFGB_DOCID, TFGB_ISSUETIME) "
                                   "SELECT ?, ?, %1 WHERE NOT EXISTS (SELECT 1 FROM TAXFREEGLOBALBLUE WHERE "
                                   "TFGB_OR_ID = ? AND TFGB_DOCID = ?)")
                        .arg(connection.dialect().now()),
                    {Or_Id, docId, Or_Id, docId});
    return true;
}

void TaxFreePendingRecords::ReceiptSaved(db::Connection& connection, qint64 Or_Id)
{
    // Walks backwards because removeAt shifts the later entries down; going forwards would skip
    // the one after a removal.
    for (qsizetype i = cheques_.size() - 1; i >= 0; --i)
        if (cheques_[i].Or_Id == Or_Id && RecordCheque(connection, Or_Id, cheques_[i].docId))
            cheques_.removeAt(i);
    for (qsizetype i = forms_.size() - 1; i >= 0; --i)
        if (forms_[i].Or_Id == Or_Id) {
            // The TF_OR_ID IS NULL condition keeps a form that already has a receipt tied to that
            // one.
            connection.exec(
                QStringLiteral("UPDATE TAXFREE SET TF_OR_ID = ? WHERE TF_ID = ? AND TF_OR_ID IS NULL"),
                {Or_Id, forms_[i].TF_ID});
            forms_.removeAt(i);
        }
}
