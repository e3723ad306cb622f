/*
 * Chains a till's receipts through its row in SIGNATURKJEDE_HODE, which holds the last position
 * and order id. beginAndLockNextLink opens the transaction and gives the position and the
 * signature to build on; addLink then queues the statements that record the new receipt and move
 * the end. Both must belong to the same transaction, or another save could take the same position
 * in between.
 */
#include "sales/SignatureChain.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "sales/SaveOrderBatch.h"

SignatureChain::SignatureChain(db::Connection& connection, QString cashRegisterId)
    : connection_(connection)
    , cashRegisterId_(std::move(cashRegisterId))
{}

// The order of the three statements matters: the insert makes a missing row at position 0, so the
// update has a row to lock, and the end is read only once the lock is held.
SignatureChain::Link SignatureChain::beginAndLockNextLink(const QList<db::GroupedStatement>& ahead,
                                                          QList<db::StatementOutcome>* aheadOutcomes)
{
    // The update takes the row lock that PostgreSQL holds to the commit; SQLite's writer already holds the
    // database. The three travel with the transaction's beginning.
    const QList<db::StatementOutcome> outcomes = connection_.beginTransactionWith(
        {{QStringLiteral("INSERT INTO SIGNATURKJEDE_HODE (SKH_KASSE_ID, SKH_POSISJON) "
                         "SELECT CAST(? AS varchar(50)), 0 WHERE NOT EXISTS "
                         "(SELECT 1 FROM SIGNATURKJEDE_HODE WHERE SKH_KASSE_ID = ?)"),
          {cashRegisterId_, cashRegisterId_}},
         {QStringLiteral("UPDATE SIGNATURKJEDE_HODE SET SKH_POSISJON = SKH_POSISJON WHERE SKH_KASSE_ID = ?"),
          {cashRegisterId_}},
         {QStringLiteral(
              "SELECT h.SKH_POSISJON, h.SKH_OR_ID, o.OR_DIGITAL_SIGNATUR FROM SIGNATURKJEDE_HODE h "
              "LEFT OUTER JOIN ORDRE o ON o.OR_ID = h.SKH_OR_ID WHERE h.SKH_KASSE_ID = ?"),
          {cashRegisterId_}}},
        ahead, aheadOutcomes);
    // Index 2 is the select, after the insert and the update.
    const db::Rows& end = outcomes.at(2).rows;
    Link link;
    // A new till stands at 0, so its first receipt gets 1; a stored 41 gives 42.
    link.position = end.first(QStringLiteral("SKH_POSISJON")).toLongLong() + 1;
    // The order id stays NULL until a first receipt has been linked.
    if (end.first(QStringLiteral("SKH_OR_ID")).isNull()) {
        link.previousSignature = QStringLiteral("0");
        return link;
    }
    // The outer join also gives NULL here when the order row itself is gone, and that is refused
    // in the same way as a blank signature.
    link.previousSignature = end.first(QStringLiteral("OR_DIGITAL_SIGNATUR")).toString().trimmed();
    if (link.previousSignature.isEmpty())
        throw Exception(
            QStringLiteral("Forrige kvittering (%1) har ingen signatur. Kvitteringen kan ikke lagres.")
                .arg(end.first(QStringLiteral("SKH_OR_ID")).toLongLong()));
    return link;
}

void SignatureChain::addLink(SaveOrderBatch& batch, const Link& link, qint64 orId, const QString& signedDate,
                             const QString& signedTime, const QString& signedTotalInclVat,
                             const QString& signedTotalExclVat) const
{
    batch.add(
        QStringLiteral("INSERT INTO ORDRE_SIGNATURKJEDE (OSK_OR_ID, OSK_KASSE_ID, OSK_POSISJON, OSK_DATO, "
                       "OSK_TID, OSK_TOTAL_INKL_MVA, OSK_TOTAL_EKS_MVA) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {orId, cashRegisterId_, link.position, signedDate, signedTime, signedTotalInclVat,
         signedTotalExclVat});
    // The stored position must be the one just inserted, since the next save counts on from it.
    batch.add(QStringLiteral(
                  "UPDATE SIGNATURKJEDE_HODE SET SKH_POSISJON = ?, SKH_OR_ID = ? WHERE SKH_KASSE_ID = ?"),
              {link.position, orId, cashRegisterId_});
}
