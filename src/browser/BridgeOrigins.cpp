/*
 * Reduces addresses to their origin and compares those as text. The constructor and Allows both go
 * through originOf, so the two sides are always written alike.
 */
#include "browser/BridgeOrigins.h"

namespace {

QString originOf(const QUrl& address)
{
    if (address.host().isEmpty() ||
        (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")))
        return QString();
    // With https, port 443 is dropped and 8443 stays; -1 is QUrl's value for no port.
    QUrl origin = address;
    // location.origin leaves the scheme's own port out.
    if ((origin.scheme() == QLatin1String("http") && origin.port() == 80) ||
        (origin.scheme() == QLatin1String("https") && origin.port() == 443))
        origin.setPort(-1);
    return origin
        .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo |
                  QUrl::StripTrailingSlash)
        .toString(QUrl::FullyEncoded);
}

} // namespace

BridgeOrigins::BridgeOrigins(const QStringList& addresses)
{
    for (const QString& address : addresses) {
        const QString origin = originOf(QUrl(address.trimmed()));
        // Addresses of one site that differ only in path or query give one entry.
        if (!origin.isEmpty() && !origins_.contains(origin))
            origins_.append(origin);
    }
}

bool BridgeOrigins::Allows(const QUrl& address) const
{
    const QString origin = originOf(address);
    // An address without a host, or with a scheme other than http and https, has an empty origin
    // and is refused.
    return !origin.isEmpty() && origins_.contains(origin);
}
