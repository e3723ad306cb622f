/*
 * Moves a waiting upgrade signature from the database to a file. The rows are deleted only after
 * the file is written, so a failed write raises and leaves them for another try.
 */
#include "frame/mainwindow/StoredUpgradeSignature.h"
#include "frame/WholeFile.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"

namespace StoredUpgradeSignature {

QString Kind()
{
    return QStringLiteral("LUMORAPOS.SIG");
}

bool SaveToDisk(db::Connection& connection, const QString& signatureFile)
{
    const db::Rows rows = connection.query(
        QStringLiteral(
            "SELECT BO_OBJECT FROM BINARYOBJECT WHERE BO_TYPE = ? AND BO_DIRECTION = 0 ORDER BY BO_ID"),
        {Kind()});
    if (rows.isEmpty())
        return false;
    WholeFile::Failure failure;
    if (!WholeFile::write(signatureFile, rows.value(0, QStringLiteral("BO_OBJECT")).toByteArray(), &failure))
        throw Exception(QStringLiteral("Kan ikke lagre filen %1: %2").arg(signatureFile, failure.reason));
    // Neither direction nor id limits this, so later signatures and rows of other directions go
    // too.
    connection.exec(QStringLiteral("DELETE FROM BINARYOBJECT WHERE BO_TYPE = ?"), {Kind()});
    return true;
}

} // namespace StoredUpgradeSignature
