#pragma once

#include <QString>

class TextLog;
namespace db {
class Connection;
}

// The signature pictures of table SIGNATUR and the signatures linked to a receipt.
class SignatureStore
{
public:
    SignatureStore(db::Connection& connection, TextLog* textLog)
        : connection_(connection)
        , textLog_(textLog)
    {}

    // The new SI_ID; errors pass to the caller.
    qint64 SaveDigitalSignature(const QString& AFileName);
    // -1 when the receipt has no such signature. Errors pass to the caller.
    qint64 GetCustomerSiId(qint64 Or_Id);
    // -1 when there is none or the look-up failed (written to the text log).
    qint64 GetSalesRepSiId(qint64 Or_Id);
    // The stored picture written to AFileName as JPEG; empty when there is no such row or it failed.
    QString GetDigitalSignatureImage(qint64 Si_Id, const QString& AFileName);

private:
    qint64 signatureOf(qint64 orId, const QString& kind);
    void logError(const QString& text);

    db::Connection& connection_;
    TextLog* textLog_;
};
