#pragma once

#include <QByteArray>
#include <QString>

// The detached signature of an upgrade package: RSA with SHA-256 over the package's bytes, checked
// against a public key in PEM form (at least 2048 bits).
namespace UpgradeSignature {

enum class Result
{
    Valid,
    Missing,    // no signature file
    Invalid,    // the signature does not fit the package and the key
    KeyUnusable // no RSA public key of at least 2048 bits
};

Result Verify(const QString& packageFile, const QString& signatureFile, const QByteArray& publicKeyPem);

} // namespace UpgradeSignature
