/*
 * Reads the active mail accounts from the database into plain values, empty when no row is active.
 */
#include "services/MailAccount.h"

#include "frame/db/Connection.h"

QVector<MailAccount> MailAccount::active(db::Connection& connection)
{
    // The column order must match the field order of MailAccount, since the values are filled in
    // by position: column 0 becomes OutgoingServer.
    const db::Rows rows = connection.query(
        QStringLiteral("SELECT MI_UTGSERVER, MI_INNGSERVER, MI_KONTO, MI_PASSORD, MI_EPOSTADRESSE "
                       "FROM meldinginnstillinger WHERE mi_aktiv = 1 ORDER BY MI_ID"));
    QVector<MailAccount> accounts;
    for (int row = 0; row < rows.size(); ++row)
        accounts.append({rows.value(row, 0).toString().trimmed(), rows.value(row, 1).toString().trimmed(),
                         rows.value(row, 2).toString().trimmed(), rows.value(row, 3).toString().trimmed(),
                         rows.value(row, 4).toString().trimmed()});
    return accounts;
}
