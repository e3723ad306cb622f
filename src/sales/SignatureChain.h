#pragma once

#include "frame/db/Connection.h"

#include <QString>

class SaveOrderBatch;

// One till's receipt signature chain in the shop database. The chain follows the order in which receipts
// are committed: the end of the chain is read under the till's lock inside the save's transaction, so two
// saves can never chain to the same predecessor.
class SignatureChain
{
public:
    struct Link
    {
        qint64 position = 0;       // of the receipt being saved, from 1
        QString previousSignature; // "0" for the till's first receipt
    };

    SignatureChain(db::Connection& connection, QString cashRegisterId);

    // Begins the save's transaction, locks the till's chain until it ends and gives the next link, in one
    // round trip where the engine allows. Raises, with the transaction left to the caller's rollback, when
    // the receipt committed last has no signature. The statements ahead run before the beginning, each on
    // its own, in the same round trip where the engine allows; what they gave is in aheadOutcomes even when
    // the beginning fails.
    Link beginAndLockNextLink(const QList<db::GroupedStatement>& ahead = {},
                              QList<db::StatementOutcome>* aheadOutcomes = nullptr);
    // The statements that store the receipt's place and its signed values and move the chain's end to it;
    // they follow the receipt row.
    void addLink(SaveOrderBatch& batch, const Link& link, qint64 orId, const QString& signedDate,
                 const QString& signedTime, const QString& signedTotalInclVat,
                 const QString& signedTotalExclVat) const;

private:
    db::Connection& connection_;
    QString cashRegisterId_;
};
