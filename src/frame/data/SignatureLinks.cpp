/*
 * Writes the row that ties a stored signature to what was signed. Link picks the table from the
 * signature type and hands its column names to linkOnce, which inserts the triple of key,
 * signature and type unless it is there already; an internet delivery gets a general row instead.
 * No transaction is opened here, so a caller that needs the steps as one must hold its own.
 */
#include "frame/data/SignatureLinks.h"

#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"

void SignatureLinks::Link(TSignatureType type, qint64 foreignKey, const QString& title, qint64 signatureId)
{
    switch (type) {
    case sitUnknown:
        return;
    case sitSalesRepSignedCashCount:
    case sitSalesRepSignedStockTaking:
        linkOnce(QStringLiteral("OPPGJORSIGNATUR"), QStringLiteral("OPSI_OP_ID"),
                 QStringLiteral("OPSI_SI_ID"), QStringLiteral("OPSI_SIT_ID"), type, foreignKey, signatureId);
        return;
    case sitSalesRepSignedCancelledSale:
    case sitCustomerSignedPackingList:
    case sitCustomerSignedDeliveryList:
    case sitSalesRepSignedReturnOfGoods:
    case sitCustomerSignedReturnOfGoods:
        linkOnce(QStringLiteral("ORDRESIGNATUR"), QStringLiteral("ORSI_OR_ID"), QStringLiteral("ORSI_SI_ID"),
                 QStringLiteral("ORSI_SIT_ID"), type, foreignKey, signatureId);
        return;
    case sitSalesRepSignedCreditSlip:
    case sitSalesRepSignedReimbursement:
    case sitCustomerSignedReimbursement:
        // Without the payment row there is nothing to link to, so the call ends silently instead
        // of raising.
        if (connection_.query(QStringLiteral("SELECT BT_ID FROM BETALING WHERE BT_ID = ?"), {foreignKey})
                .isEmpty())
            return;
        linkOnce(QStringLiteral("BETALINGSIGNATUR"), QStringLiteral("BTSI_BT_ID"),
                 QStringLiteral("BTSI_SI_ID"), QStringLiteral("BTSI_SIT_ID"), type, foreignKey, signatureId);
        return;
    case sitCustomerSignedInternetDelivery: {
        // This row is keyed by a number from the GSI_ID series; foreignKey takes no part.
        const qint64 id = db::NumberSeries(connection_).GetID(QStringLiteral("GSI_ID"));
        connection_.exec(
            QStringLiteral(
                "INSERT INTO GENERELLSIGNATUR (GSI_ID, GSI_SI_ID, GSI_TYPE, GSI_INFO) VALUES (?, ?, ?, ?)"),
            {id, signatureId, QStringLiteral("INTERNETTUTLEVERING"),
             title.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(title)});
        return;
    }
    }
}

void SignatureLinks::linkOnce(const QString& table, const QString& keyColumn, const QString& signatureColumn,
                              const QString& typeColumn, TSignatureType type, qint64 foreignKey,
                              qint64 signatureId)
{
    const QVariantList triple{foreignKey, signatureId, int(type)};
    // Names cannot be bound as parameters, so the literals from Link are put into the text, while
    // the values travel as parameters.
    const bool linked = !connection_
                             .query(QStringLiteral("SELECT %2 FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                                        .arg(table, keyColumn, signatureColumn, typeColumn),
                                    triple)
                             .isEmpty();
    if (!linked)
        connection_.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                             .arg(table, keyColumn, signatureColumn, typeColumn),
                         triple);
}
