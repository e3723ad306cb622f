/*
 * Reads the parked receipts for display and later removes one by its order number. Listing changes
 * nothing, so a receipt is offered again until Fetched has committed for it.
 */
#include "frame/salesentry/ParkedReceipts.h"

#include "frame/data/Logg.h"
#include "frame/data/Lookups.h"
#include "frame/db/Connection.h"

namespace {

const QString receiptHead = QStringLiteral("memOrdre");

} // namespace

ParkedReceipts::ParkedReceipts(db::Connection& connection, TLogg& journal)
    : connection_(connection)
    , journal_(journal)
{}

QList<ParkedReceipt> ParkedReceipts::List()
{
    // The left join keeps a receipt whose clerk is missing from ANSATT; its caption then ends
    // after the two blanks.
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT P.POR_OR_ID, P.POR_AN_ID, P.POR_PARKERINGINFO, P.POR_BESKRIVELSE, A.AN_NAVN "
                       "FROM PARKERTORDRE P LEFT JOIN ANSATT A ON A.AN_ID = P.POR_AN_ID "
                       "WHERE P.POR_TABELLNAVN = ? ORDER BY P.POR_OR_ID"),
        {receiptHead});
    QList<ParkedReceipt> receipts;
    for (int row = 0; row < rows.size(); ++row) {
        ParkedReceipt receipt;
        receipt.Or_Id = rows.value(row, QStringLiteral("POR_OR_ID")).toLongLong();
        receipt.An_Id = rows.value(row, QStringLiteral("POR_AN_ID")).toString().trimmed();
        receipt.caption = rows.value(row, QStringLiteral("POR_PARKERINGINFO")).toString() +
                          QStringLiteral("  ") +
                          rows.value(row, QStringLiteral("AN_NAVN")).toString().trimmed();
        receipt.POR_BESKRIVELSE = rows.value(row, QStringLiteral("POR_BESKRIVELSE")).toString();
        receipts.append(receipt);
    }
    return receipts;
}

bool ParkedReceipts::Fetched(const ParkedReceipt& receipt)
{
    db::Transaction transaction(connection_);
    // The delete has no condition on POR_TABELLNAVN, so all rows of the receipt go, not just the
    // memOrdre row that List shows.
    connection_.exec(QStringLiteral("DELETE FROM PARKERTORDRE WHERE POR_OR_ID = ?"), {receipt.Or_Id});
    // The remark is set before the journal call it belongs to; receipt 17 gives "Ordre nummer 17".
    journal_.setMerknader(QStringLiteral("Ordre nummer %1").arg(receipt.Or_Id));
    journal_.OrderUnParked(receipt.An_Id);
    transaction.commit();
    // Counted after the commit, so the fetched receipt is no longer included.
    return Functions::GetParkedOrderCount(connection_) > 0;
}
