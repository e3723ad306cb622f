#pragma once

#include "frame/Money.h"

#include <memory>
#include <QByteArray>
#include <QDateTime>
#include <QString>

struct evp_pkey_st;

// The cryptographic steps of the receipt signature chain and the small texts of the audit export.
namespace ReceiptSignature {

// SHA-1 over the UTF-8 bytes of the text.
QByteArray Sha1Digest(const QString& text);
// The oldest error of this thread's cryptographic error queue, taken off the queue.
QString GetOpenSslErrorText();
// RSASSA-PKCS1-v1_5 with SHA-1 (the digest wrapped in its DigestInfo), as the tax authority's validator
// checks it. Raises "Error reading private key, ..." for a key that cannot be read.
QByteArray RsaSignDigest(const QByteArray& sha1Digest, const QByteArray& privateKeyPem);

// A private key read once, for signing many receipts.
using PrivateKey = std::shared_ptr<evp_pkey_st>;
// Raises "Error reading private key, ..." for a key that cannot be read.
PrivateKey ReadPrivateKey(const QByteArray& privateKeyPem);
QByteArray RsaSignDigest(const QByteArray& sha1Digest, const PrivateKey& key);
QString Base64WithoutLineBreaks(const QByteArray& bytes);
// Reads the key as the signing does; raises "Error reading private key, ..." for a key that cannot be used.
void CheckPrivateKey(const QByteArray& privateKeyPem);

// The six signed fields joined by ";": the previous signature ("0" for none), the date, the time (always
// with ":"), the receipt number and the two totals with a point and two decimals.
QString SignatureText(const QString& previousSignature, const QDateTime& time, qint64 orId,
                      Money totalInclVat, Money totalExclVat);
QString SignedDate(const QDateTime& time);
QString SignedTime(const QDateTime& time);

// The signature of a text: digest, key operation, Base64.
QString Sign(const QString& text, const QByteArray& privateKeyPem);
QString Sign(const QString& text, const PrivateKey& key);

// "<department>_<till>", each trimmed.
QString GetCashRegisterId(const QString& departmentNumber, const QString& tillNumber);
// "0.00" with a point whatever the locale, a leading "-" when negative.
QString FormatSaftAmount(Money amount);

} // namespace ReceiptSignature
