/*
 * Turns the credit notes collected on a sale into inserts for the save's batch, but only those
 * whose payout is still among the payments. AddToSave checks each note with hasIssuingRow and
 * returns the ones it queued, so a caller can print slips for just those.
 */
#include "documents/IssuedCreditNotes.h"

#include "frame/db/MemTable.h"
#include "sales/SaveOrderBatch.h"

namespace {

bool hasIssuingRow(const db::MemTable& payments, const IssuedCreditNote& note)
{
    if (!payments.active())
        return false;
    const int bf = payments.fieldIndex(QStringLiteral("Bf_Id"));
    const int id = payments.fieldIndex(QStringLiteral("GkTg_Id"));
    const int amount = payments.fieldIndex(QStringLiteral("Belop"));
    // A match needs Bf_Id 3, the note's formatted number and a negative amount together; a
    // positive row with the same number does not count.
    for (int row = 0; row < payments.recordCount(); ++row)
        if (payments.valueAt(row, bf).toLongLong() == 3 &&
            payments.valueAt(row, id).toString().trimmed() == note.Formatted &&
            payments.valueAt(row, amount).value<Money>().isNegative())
            return true;
    return false;
}

} // namespace

QList<IssuedCreditNote> IssuedCreditNotes::AddToSave(SaveOrderBatch& batch,
                                                     const db::MemTable& payments) const
{
    QList<IssuedCreditNote> stored;
    for (const IssuedCreditNote& note : notes_) {
        if (!hasIssuingRow(payments, note))
            continue;
        // The expiry is stored as the last millisecond of ValidUntil, so that whole day is
        // included.
        batch.add(QStringLiteral("INSERT INTO Tilgodelapp (TG_ID, TG_AVDNR, TG_KASSENR, TG_AN_ID, TG_OR_ID, "
                                 "TG_BELOP, TG_GYLDIGTIL) VALUES (?,?,?,?,?,?,?)"),
                  {note.TG_ID, note.AvdNr, note.Kassenr, note.AnId, note.OrId,
                   QVariant::fromValue(note.Belop), QDateTime(note.ValidUntil, QTime(23, 59, 59, 999))});
        stored.append(note);
    }
    return stored;
}
