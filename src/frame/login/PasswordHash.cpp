/*
 * Turns a password into a salt and digest, and checks a candidate by deriving it again with the
 * stored salt. Both ways go through derive, so they share the iteration count and lengths; a
 * digest made with other values would no longer match.
 */
#include "frame/login/PasswordHash.h"

#include "frame/Exception.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr int SaltBytes = 16;
constexpr int DigestBytes = 32;
// Every login attempt hashes once per cached entry of the user name, so the count stays moderate.
constexpr int Iterations = 10000;

} // namespace

PasswordHash::PasswordHash(QByteArray salt, QByteArray digest)
    : salt_(std::move(salt))
    , digest_(std::move(digest))
{}

PasswordHash PasswordHash::of(const QString& password)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    // The buffer is uninitialised until this succeeds, so a failure raises before it can serve as
    // a salt.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), SaltBytes) != 1)
        throw Exception(QStringLiteral("Could not create a random salt"));
    QByteArray digest = derive(password, salt);
    return PasswordHash(std::move(salt), std::move(digest));
}

bool PasswordHash::matches(const QString& password) const
{
    const QByteArray candidate = derive(password, salt_);
    // Reads DigestBytes from both sides, which holds because both arrays come from derive.
    return CRYPTO_memcmp(candidate.constData(), digest_.constData(), DigestBytes) == 0;
}

QByteArray PasswordHash::derive(const QString& password, const QByteArray& salt)
{
    QByteArray text = password.toUtf8();
    QByteArray digest(DigestBytes, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(text.constData(), int(text.size()),
                                     reinterpret_cast<const unsigned char*>(salt.constData()),
                                     int(salt.size()), Iterations, EVP_sha256(), DigestBytes,
                                     reinterpret_cast<unsigned char*>(digest.data()));
    // Wiped before the result is tested, so the UTF-8 copy is also cleared when the hashing fails.
    // The caller's QString is not touched.
    OPENSSL_cleanse(text.data(), size_t(text.size()));
    if (ok != 1)
        throw Exception(QStringLiteral("Could not hash the password"));
    return digest;
}
