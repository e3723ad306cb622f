/*
 * Stores one cash movement under a number drawn from the series. Drawing the number may raise, but
 * a failing insert is only reported, and the number is returned in either case, so it does not
 * prove that the row exists.
 */
#include "frame/data/CashWithdrawals.h"

#include "frame/db/Connection.h"
#include "frame/db/ErrorReporter.h"
#include "frame/db/NumberSeries.h"

qint64 CashWithdrawals::Insert(const QString& anId, Money amount)
{
    const qint64 id = db::NumberSeries(connection_).GetID(QStringLiteral("KAU_ID"));
    try {
        connection_.exec(
            QStringLiteral("INSERT INTO KASSEUTTAK (KAU_ID, KAU_AN_ID, KAU_OP_ID, KAU_TIDSPUNKT, KAU_BELOP) "
                           "VALUES (?, ?, NULL, %1, ?)")
                .arg(connection_.dialect().now()),
            {id, anId, amount.toSqlValue()});
    } catch (const db::DatabaseError&) {
        // Reported below with the rest of the collection.
    }
    db::CheckAndReportADOError(connection_);
    return id;
}
