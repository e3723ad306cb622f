/*
 * Turns an address template and its values into an address that may be used, or raises. Checked()
 * fills the template through Fill(), trims the result and passes it to secureOrLoopback() before
 * handing it back.
 */
#include "customers/OculosAddress.h"

#include "frame/Exception.h"

#include <QHostAddress>
#include <QUrl>

namespace {

// A host name other than localhost does not parse as a QHostAddress and so is no loopback; no name
// lookup takes place.
bool secureOrLoopback(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

} // namespace

QString OculosAddress::Fill(const QString& addressTemplate, const QStringList& values)
{
    const QString placeholder = QStringLiteral("%s");
    QString address;
    qsizetype from = 0;
    int next = 0;
    for (qsizetype at = addressTemplate.indexOf(placeholder); at >= 0;
         at = addressTemplate.indexOf(placeholder, from)) {
        // The search goes on in the template, not in the result, so a "%s" inside a value is not
        // filled again. "x/%s/%s/%s" with "a b" and "7" gives "x/a%20b/7/".
        address += addressTemplate.mid(from, at - from);
        if (next < values.size())
            address += QString::fromLatin1(QUrl::toPercentEncoding(values.at(next)));
        ++next;
        from = at + placeholder.size();
    }
    return address + addressTemplate.mid(from);
}

QString OculosAddress::Checked(const QString& key, const QString& addressTemplate, const QStringList& values)
{
    const QString address = Fill(addressTemplate, values).trimmed();
    if (address.isEmpty())
        return address;
    if (!secureOrLoopback(QUrl(address, QUrl::StrictMode)))
        throw Exception(
            QStringLiteral("Adressen %1 i Oculos seksjonen av LumoraPOS.ini må bruke https").arg(key));
    return address;
}
