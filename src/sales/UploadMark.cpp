/*
 * Sets a flag on the receipt's ORDRE row, found by its order id.
 */
#include "sales/UploadMark.h"

#include "frame/db/Connection.h"

UploadMark::UploadMark(db::Connection& connection)
    : connection_(connection)
{}

void UploadMark::MarkReadyForUpload(qint64 Or_Id)
{
    connection_.exec(QStringLiteral("UPDATE ORDRE SET OR_KLAR_FOR_LUMORA = 1 WHERE OR_ID = ?"), {Or_Id});
}
