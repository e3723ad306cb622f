#pragma once

#include <QByteArray>
#include <QString>

// A password as a salted PBKDF2-HMAC-SHA256 digest, so a cached login is compared without comparing the
// password text itself. Each hash has a random salt of its own.
class PasswordHash
{
public:
    static PasswordHash of(const QString& password);

    // Exact and case-sensitive; the comparison takes the same time wherever the digests differ.
    bool matches(const QString& password) const;

private:
    PasswordHash(QByteArray salt, QByteArray digest);
    static QByteArray derive(const QString& password, const QByteArray& salt);

    QByteArray salt_;
    QByteArray digest_;
};
