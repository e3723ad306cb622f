/*
 * Finds, reads, checks and creates the RSA key that receipts are signed with, using OpenSSL's
 * memory BIOs to move between key objects and PEM text. Failures are raised as exceptions, and the
 * OpenSSL objects sit in owning pointers, so a raise at any step still frees them.
 */
#include "fiscal/SigningKey.h"

#include "fiscal/OpenSslHandles.h"
#include "fiscal/ReceiptSignature.h"
#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/PrivateFile.h"
#include "frame/ProgramFolder.h"

#include <memory>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <QFile>

namespace SigningKey {

namespace {

QByteArray bioBytes(BIO* bio)
{
    // BIO_get_mem_data only lends a pointer into the BIO's own memory. The QByteArray constructor
    // copies the bytes, so the result outlives the BIO.
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, qsizetype(size));
}

} // namespace

QByteArray GetPrivateKeyText(const QString& keyFile)
{
    QFile file(keyFile);
    if (keyFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw Exception(
            QStringLiteral("Finner ikke nøkkelfilen for signering av kvitteringer (%1)").arg(keyFile));
    return file.readAll();
}

QString KeyFileIn(const IniAccess& ini)
{
    // Trimmed so that stray blanks around the ini value do not become part of the file name.
    return ProgramFolder::filePath(ini.ReadString(IniSection, IniKey, DefaultFileName).trimmed());
}

void CheckKeyFile(const QString& keyFile)
{
    ReceiptSignature::CheckPrivateKey(GetPrivateKeyText(keyFile));
}

void GenerateKeyFile(const QString& keyFile, int bits)
{
    std::unique_ptr<EVP_PKEY, PkeyFree> key(EVP_RSA_gen(unsigned(bits)));
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    if (!key || !bio ||
        PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        throw Exception(QStringLiteral("Klarte ikke å lage nøkkel for signering: ") +
                        ReceiptSignature::GetOpenSslErrorText());
    // The private PEM is written first and the public half is then derived from the same bytes, so
    // the two files match. If the second write fails, the new private key is already in place.
    const QByteArray privatePem = bioBytes(bio.get());
    QString error;
    if (!PrivateFile::write(keyFile, privatePem, &error))
        throw Exception(QStringLiteral("Klarte ikke å lagre nøkkelen for signering: ") + error);
    QFile publicFile(keyFile + QStringLiteral(".pub"));
    if (!publicFile.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        publicFile.write(PublicKeyPem(privatePem)) < 0)
        throw Exception(QStringLiteral("Klarte ikke å lagre nøkkelen for signering: ") +
                        publicFile.errorString());
}

QByteArray PublicKeyPem(const QByteArray& privateKeyPem)
{
    std::unique_ptr<BIO, BioFree> in(BIO_new_mem_buf(privateKeyPem.constData(), int(privateKeyPem.size())));
    // A failed input BIO leaves the key null, which the check below reports together with an
    // unparsable key.
    std::unique_ptr<EVP_PKEY, PkeyFree> key(in ? PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, nullptr)
                                               : nullptr);
    std::unique_ptr<BIO, BioFree> out(BIO_new(BIO_s_mem()));
    if (!key || !out || PEM_write_bio_PUBKEY(out.get(), key.get()) != 1)
        throw Exception(QStringLiteral("Error reading private key, ") +
                        ReceiptSignature::GetOpenSslErrorText());
    return bioBytes(out.get());
}

} // namespace SigningKey
