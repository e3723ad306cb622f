/*
 * Books one transaction on a customer's Mifare account in the back office: draws an id, inserts
 * the row and commits both in one transaction.
 */
#include "sales/MifareAccount.h"

#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/db/SqlDialect.h"

MifareAccount::MifareAccount(QString IN_AVDNR, QString IN_KASSENR)
    : avdNr_(IN_AVDNR.trimmed())
    , kasseNr_(IN_KASSENR.trimmed())
{}

int MifareAccount::Book(db::Connection& backOffice, const MifareTransaction& transaction) const
{
    db::Transaction batch(backOffice);
    const qint64 id = db::NumberSeries(backOffice).GetID(QStringLiteral("Mift_Id"));
    // Inserted from a SELECT on internkunde, which turns the department number into ik_ku_id. With
    // no such department nothing is inserted and the count is 0, which LumoraBookings::send treats
    // as a failure.
    const int rows = backOffice.exec(
        QStringLiteral("INSERT INTO MifareTransaksjon (Mift_Id, Mift_Ku_Id, Mift_Kortnummer, Mift_Tidspunkt, "
                       "Mift_Ik_Ku_Id, Mift_Kassenr, Mift_Or_Id, Mift_Belop, Mift_Status) "
                       "SELECT ?, ?, ?, %1, ik_ku_id, ?, ?, CAST(? AS numeric(18,2)), 0 FROM internkunde "
                       "WHERE ik_avdelingsnummer = ?")
            .arg(backOffice.dialect().now()),
        {id, transaction.Ku_Id, transaction.Kortnummer, kasseNr_, transaction.Or_Id,
         AmountText(transaction.Belop), avdNr_});
    batch.commit();
    return rows;
}
