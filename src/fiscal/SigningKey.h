#pragma once

#include <QByteArray>
#include <QString>

class IniAccess;

// The till's receipt-signing key: an unencrypted RSA key in a PEM file named by the till's settings.
namespace SigningKey {

// The ini key naming the key file, relative to the program folder, and its default.
inline const QString IniSection = QStringLiteral("Fiscal");
inline const QString IniKey = QStringLiteral("SigningKeyFile");
inline const QString DefaultFileName = QStringLiteral("ReceiptSigningKey.pem");

// The PEM text of the key file; raises "Finner ikke nøkkelfilen for signering av kvitteringer (%s)" when
// it cannot be read. The key itself never appears in a message.
QByteArray GetPrivateKeyText(const QString& keyFile);

// The key file the till's ini names, in the program folder.
QString KeyFileIn(const IniAccess& ini);

// Reads and parses the key file as a receipt's save does, so a till learns of a missing or broken key
// before it takes money: raises the missing file's text or "Error reading private key, ...".
void CheckKeyFile(const QString& keyFile);

// A new RSA key of the given size written to a file that only the till's user can read (the demo shop's
// key), its public half beside it as "<file>.pub" for the tax authority. Raises when either cannot be
// made or written.
void GenerateKeyFile(const QString& keyFile, int bits = 1024);

// The public half of a PEM private key, as PEM (for verifying the chain).
QByteArray PublicKeyPem(const QByteArray& privateKeyPem);

} // namespace SigningKey
