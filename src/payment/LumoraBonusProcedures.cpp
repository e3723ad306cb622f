/*
 * Calls two functions in the back-office database through SELECT statements, with text ids trimmed
 * and amounts bound as plain two-decimal text.
 */
#include "payment/LumoraBonusProcedures.h"

#include "frame/db/Connection.h"

void LumoraBonusProcedures::BrukRabattkortBonus(db::Connection& backOffice, const QString& raId, qint64 orId,
                                                const QString& avdNr, const QString& kasseNr, Money bonus)
{
    db::Transaction batch(backOffice);
    // The function takes the department's internal customer id, not its number, so the number is
    // looked up first, inside the same transaction.
    const QVariant internalCustomer =
        backOffice
            .query(QStringLiteral("SELECT ik_ku_id FROM internkunde WHERE ik_avdelingsnummer = ?"),
                   {avdNr.trimmed()})
            .first(QStringLiteral("ik_ku_id"));
    backOffice.query(QStringLiteral("SELECT BrukRabattkortBonus(?, ?, ?, ?, ?)"),
                     {raId.trimmed(), orId, internalCustomer, kasseNr.trimmed(), bonus.toPlainString(2)});
    // Reached only when both statements got through; an exception from either skips it.
    batch.commit();
}

void LumoraBonusProcedures::LagreRabattkortTransaksjon(db::Connection& backOffice, const QString& raId,
                                                       Money earned)
{
    backOffice.query(QStringLiteral("SELECT LagreRabattkortTransaksjon(?, ?)"),
                     {raId.trimmed(), earned.toPlainString(2)});
}
