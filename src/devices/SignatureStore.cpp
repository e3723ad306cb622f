/*
 * Keeps signature pictures in the database and finds the ones linked to a receipt. Saving reads a
 * picture file into a new row, and loading writes a row's picture back to a file. The two receipt
 * look-ups share signatureOf and differ in error handling: the customer's passes errors on, the
 * sales rep's logs them and answers -1.
 */
#include "devices/SignatureStore.h"

#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/Exception.h"
#include "frame/log/TextLog.h"

#include <QFile>
#include <QImage>

qint64 SignatureStore::SaveDigitalSignature(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(
            QStringLiteral("Kan ikke lese signaturen %1 (%2)").arg(AFileName, file.errorString()));
    const QByteArray picture = file.readAll();
    // The number is drawn after the file has been read, so an unreadable file uses up no number.
    const qint64 id = db::NumberSeries(connection_).GetID(QStringLiteral("Si_Id"));
    connection_.exec(QStringLiteral("INSERT INTO SIGNATUR (SI_ID, SI_BILDE) VALUES (?, ?)"), {id, picture});
    return id;
}

qint64 SignatureStore::signatureOf(qint64 orId, const QString& kind)
{
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT ORSI_SI_ID FROM ORDRESIGNATUR INNER JOIN SIGNATURTYPE ON SIT_ID = ORSI_SIT_ID "
                       "WHERE ORSI_OR_ID = ? AND UPPER(SIT_NAVN) LIKE ?"),
        {orId, QStringLiteral("%%1%").arg(kind)});
    // With several matches the first row returned counts; the query sets no order.
    return rows.isEmpty() ? -1 : rows.value(0, 0).toLongLong();
}

qint64 SignatureStore::GetCustomerSiId(qint64 Or_Id)
{
    return signatureOf(Or_Id, QStringLiteral("KUNDE"));
}

qint64 SignatureStore::GetSalesRepSiId(qint64 Or_Id)
{
    try {
        return signatureOf(Or_Id, QStringLiteral("SELGER"));
    } catch (const std::exception& error) {
        logError(QString::fromUtf8(error.what()));
        return -1;
    }
}

QString SignatureStore::GetDigitalSignatureImage(qint64 Si_Id, const QString& AFileName)
{
    try {
        const db::Rows rows =
            connection_.query(QStringLiteral("SELECT SI_BILDE FROM SIGNATUR WHERE SI_ID = ?"), {Si_Id});
        // A missing row gives an empty name without a log entry, unlike the failures below, which
        // are thrown here and logged by this method's own catch.
        if (rows.isEmpty())
            return {};
        QImage picture;
        if (!picture.loadFromData(rows.value(0, 0).toByteArray(), "JPEG"))
            throw Exception(QStringLiteral("Signaturen %1 er ikke et JPEG-bilde").arg(Si_Id));
        // The decoded picture is encoded again, so the file need not match the stored bytes.
        if (!picture.save(AFileName, "JPEG"))
            throw Exception(QStringLiteral("Kan ikke skrive %1").arg(AFileName));
        return AFileName;
    } catch (const std::exception& error) {
        logError(QString::fromUtf8(error.what()));
        return {};
    }
}

void SignatureStore::logError(const QString& text)
{
    // Without a text log the error text is dropped, and the caller sees only the -1 or the empty
    // name.
    if (textLog_)
        textLog_->AddToLogFile(
            QStringLiteral("Error in function TfrmSigPlus.GetSalesRepSiId (%1)").arg(text));
}
