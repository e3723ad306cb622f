/*
 * Signs receipts with an RSA key so that each signature depends on the one before it.
 * SignatureText() joins the previous signature with the receipt's time, number and totals; Sign()
 * hashes that text with SHA-1, signs the digest and returns Base64. A key can be given as PEM
 * text, which is parsed on every call, or read once with ReadPrivateKey() and reused. Key and
 * signing failures raise with OpenSSL's own error text.
 */
#include "fiscal/ReceiptSignature.h"

#include "fiscal/OpenSslHandles.h"
#include "frame/Exception.h"

#include <memory>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <QCryptographicHash>

namespace ReceiptSignature {

namespace {

int noPassPhrase(char*, int, int, void*)
{
    // A length of 0 makes an encrypted key fail to load; without this callback OpenSSL would ask
    // for the pass phrase on the terminal.
    return 0;
}

std::unique_ptr<EVP_PKEY, PkeyFree> ReadRsaPrivateKey(const QByteArray& pem)
{
    // GetOpenSslErrorText() takes the oldest queued error, so leftovers from earlier calls would
    // otherwise be reported as the cause.
    ERR_clear_error();
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    std::unique_ptr<EVP_PKEY, PkeyFree> key;
    if (bio)
        key.reset(PEM_read_bio_PrivateKey(bio.get(), nullptr, noPassPhrase, nullptr));
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA)
        throw Exception(QStringLiteral("Error reading private key, ") + GetOpenSslErrorText());
    return key;
}

[[noreturn]] void signingFailed()
{
    throw Exception(QStringLiteral("Kvitteringen kunne ikke signeres: ") + GetOpenSslErrorText());
}

} // namespace

QByteArray Sha1Digest(const QString& text)
{
    // Gives the raw digest of 20 bytes, not hex text, as RsaSignDigest() needs it.
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
}

QString GetOpenSslErrorText()
{
    const unsigned long code = ERR_get_error();
    if (code == 0)
        return QStringLiteral("no error reported");
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return QString::fromLatin1(text);
}

QByteArray RsaSignDigest(const QByteArray& sha1Digest, const QByteArray& privateKeyPem)
{
    return RsaSignDigest(sha1Digest, ReadPrivateKey(privateKeyPem));
}

PrivateKey ReadPrivateKey(const QByteArray& privateKeyPem)
{
    return PrivateKey(ReadRsaPrivateKey(privateKeyPem).release(), PkeyFree());
}

QByteArray RsaSignDigest(const QByteArray& sha1Digest, const PrivateKey& key)
{
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> context(EVP_PKEY_CTX_new(key.get(), nullptr));
    if (!context || EVP_PKEY_sign_init(context.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_CTX_set_signature_md(context.get(), EVP_sha1()) <= 0)
        signingFailed();
    size_t length = 0;
    const auto* digest = reinterpret_cast<const unsigned char*>(sha1Digest.constData());
    // With no output buffer this only reports the largest size a signature can have, 256 bytes for
    // a 2048-bit key. The second call signs and sets the real length, to which the array is then
    // cut.
    if (EVP_PKEY_sign(context.get(), nullptr, &length, digest, size_t(sha1Digest.size())) <= 0)
        signingFailed();
    QByteArray signature(qsizetype(length), Qt::Uninitialized);
    if (EVP_PKEY_sign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, digest,
                      size_t(sha1Digest.size())) <= 0)
        signingFailed();
    signature.resize(qsizetype(length));
    return signature;
}

void CheckPrivateKey(const QByteArray& privateKeyPem)
{
    ReadRsaPrivateKey(privateKeyPem);
}

QString Base64WithoutLineBreaks(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QString SignedDate(const QDateTime& time)
{
    return time.date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString SignedTime(const QDateTime& time)
{
    return time.time().toString(QStringLiteral("HH:mm:ss"));
}

QString SignatureText(const QString& previousSignature, const QDateTime& time, qint64 orId,
                      Money totalInclVat, Money totalExclVat)
{
    // The first receipt has no predecessor, so its text starts with "0;". Field order, separators
    // and formats are part of what is signed: after a change to them, older signatures no longer
    // match the rebuilt text.
    const QString previous = previousSignature.isEmpty() ? QStringLiteral("0") : previousSignature;
    return QStringList{previous,
                       SignedDate(time),
                       SignedTime(time),
                       QString::number(orId),
                       FormatSaftAmount(totalInclVat),
                       FormatSaftAmount(totalExclVat)}
        .join(QLatin1Char(';'));
}

QString Sign(const QString& text, const QByteArray& privateKeyPem)
{
    return Base64WithoutLineBreaks(RsaSignDigest(Sha1Digest(text), privateKeyPem));
}

QString Sign(const QString& text, const PrivateKey& key)
{
    return Base64WithoutLineBreaks(RsaSignDigest(Sha1Digest(text), key));
}

QString GetCashRegisterId(const QString& departmentNumber, const QString& tillNumber)
{
    // Both parts are trimmed first, so " 1" and "2 " give "1_2".
    return departmentNumber.trimmed() + QLatin1Char('_') + tillNumber.trimmed();
}

QString FormatSaftAmount(Money amount)
{
    return amount.toPlainString(2);
}

} // namespace ReceiptSignature
