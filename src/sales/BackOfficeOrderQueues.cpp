/*
 * Both methods write one row to a queue table in the shop database and return without contacting
 * the back office. An order already queued keeps its first row, with that row's comment and
 * history type, whatever a later call passes.
 */
#include "sales/BackOfficeOrderQueues.h"

#include "frame/db/Connection.h"
#include "frame/db/SqlDialect.h"

BackOfficeOrderQueues::BackOfficeOrderQueues(db::Connection& connection, QString IN_AVDNR, QString IN_KASSENR)
    : connection_(connection)
    , avdNr_(IN_AVDNR.trimmed())
    , kasseNr_(IN_KASSENR.trimmed())
{}

// Each insert is one statement with its own existence test, so the retry worker never sees a doubled row.

void BackOfficeOrderQueues::QueueLumoraOrderDelete(qint64 ProductOrderId)
{
    // The order number is bound twice, once for the row and once for the existence test.
    // OAS_FORSOKT_SIST starts as NULL, since no attempt has been made.
    connection_.exec(
        QStringLiteral("INSERT INTO ORDRE_LUMORA_SLETTES (OAS_OR_ID, OAS_LAGT_TIL, OAS_FORSOKT_SIST) "
                       "SELECT CAST(? AS INTEGER), %1, NULL WHERE NOT EXISTS "
                       "(SELECT 1 FROM ORDRE_LUMORA_SLETTES WHERE OAS_OR_ID = ?)")
            .arg(connection_.dialect().now()),
        {ProductOrderId, ProductOrderId});
}

void BackOfficeOrderQueues::QueueLumoraOrderCancel(qint64 ProductOrderId, bool HandedOut, qint64 Or_Id)
{
    const QString comment =
        QStringLiteral("Utlevert på bong %1, avd. %2, kasse %3").arg(Or_Id).arg(avdNr_, kasseNr_);
    // HandedOut changes only the history type; the comment names the receipt, department and till
    // either way.
    const QString history = HandedOut ? QStringLiteral("BUTIKKUTLEVERING") : QStringLiteral("KANSELLERT");
    connection_.exec(
        QStringLiteral("INSERT INTO ORDRE_LUMORA_KANSELLERES (OAK_OR_ID, OAK_KOMMENTAR, OAK_HISTORIKK_TYPE, "
                       "OAK_LAGT_TIL, OAK_FORSOKT_SIST) SELECT CAST(? AS INTEGER), CAST(? AS varchar(1024)), "
                       "CAST(? AS varchar(20)), %1, NULL WHERE NOT EXISTS "
                       "(SELECT 1 FROM ORDRE_LUMORA_KANSELLERES WHERE OAK_OR_ID = ?)")
            .arg(connection_.dialect().now()),
        {ProductOrderId, comment, history, ProductOrderId});
}
