#pragma once

#include "fiscal/ReceiptSignature.h"

#include <QString>

// The till's signing key file, read and parsed once and again only when the file changes (another size,
// modification time or file), so a replaced key signs the next receipt.
class SigningKeyFile
{
public:
    explicit SigningKeyFile(QString path);

    // The receipt signature of the text with the file's key; raises what reading the file raises
    // (SigningKey::GetPrivateKeyText, ReceiptSignature::ReadPrivateKey).
    QString sign(const QString& text);

private:
    struct Stamp
    {
        qint64 device = 0;
        qint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedSeconds = 0;
        qint64 modifiedNanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };
    const ReceiptSignature::PrivateKey& key();

    QString path_;
    Stamp stamp_;
    ReceiptSignature::PrivateKey key_;
};
