/*
 * Checks a package file against its detached signature with OpenSSL. Verify tests for the
 * signature file first, then the key, and then feeds the package through the digest in pieces.
 * Only a complete, successful check gives Valid; read and OpenSSL errors in the check give
 * Invalid.
 */
#include "frame/mainwindow/UpgradeSignature.h"

#include <memory>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <QFile>

namespace UpgradeSignature {

namespace {

constexpr int shortestKeyBits = 2048;
constexpr qint64 chunkBytes = 64 * 1024;

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// Returns null for unreadable PEM, for a key that isn't RSA and for one that is too short, so the
// caller has one case to test.
Key readKey(const QByteArray& pem)
{
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), BIO_free);
    if (!bio)
        return {nullptr, EVP_PKEY_free};
    Key key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    if (key &&
        (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA || EVP_PKEY_get_bits(key.get()) < shortestKeyBits))
        key.reset();
    return key;
}

} // namespace

Result Verify(const QString& packageFile, const QString& signatureFile, const QByteArray& publicKeyPem)
{
    QFile signatureIn(signatureFile);
    // Comes before the key check, so a missing signature is reported as Missing even when the key
    // is unusable too.
    if (!signatureIn.exists())
        return Result::Missing;
    const Key key = readKey(publicKeyPem);
    if (!key)
        return Result::KeyUnusable;
    if (!signatureIn.open(QIODevice::ReadOnly))
        return Result::Invalid;
    const QByteArray signature = signatureIn.readAll();
    QFile package(packageFile);
    if (signature.isEmpty() || !package.open(QIODevice::ReadOnly))
        return Result::Invalid;

    DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        return Result::Invalid;
    // Reading in pieces keeps memory use at about 64 KB however large the package is.
    while (!package.atEnd()) {
        const QByteArray chunk = package.read(chunkBytes);
        // An empty read with an error ends the check, as the loop might otherwise never reach the
        // end of the file.
        if (chunk.isEmpty() && package.error() != QFileDevice::NoError)
            return Result::Invalid;
        if (EVP_DigestVerifyUpdate(context.get(), chunk.constData(), size_t(chunk.size())) != 1)
            return Result::Invalid;
    }
    const int verified =
        EVP_DigestVerifyFinal(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                              size_t(signature.size()));
    // The call returns 0 for a mismatch and may return a negative value for other errors, so a
    // test for non-zero would accept failures.
    return verified == 1 ? Result::Valid : Result::Invalid;
}

} // namespace UpgradeSignature
