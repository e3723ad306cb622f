/*
 * Fetches an address with one blocking GET and fills an order number into an address format. Get
 * checks the address, sends the request and waits in a local event loop; a normal return means a
 * 2xx answer, and the failures it detects leave as an Exception.
 */
#include "orders/NotificationAddressCall.h"

#include "frame/Exception.h"

#include <memory>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

NotificationAddressCall::NotificationAddressCall(int waitMs)
    : waitMs_(waitMs)
{}

void NotificationAddressCall::Get(const QString& address) const
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        throw Exception(QStringLiteral("Adressen \"%1\" er ikke en gyldig nettadresse").arg(address));
    QNetworkRequest request(url);
    request.setTransferTimeout(waitMs_);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
    // Declared before the reply, so that the reply is destroyed first and the manager, its parent,
    // does not delete it again.
    QNetworkAccessManager network;
    const std::unique_ptr<QNetworkReply> reply(network.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    // Without an HTTP answer, as after a timeout or a failed TLS handshake, the attribute is
    // missing and toInt gives 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        throw Exception(reply->errorString());
    if (status < 200 || status > 299)
        throw Exception(QStringLiteral("Adressen svarte med feil (HTTP-status %1)").arg(status));
}

QString NotificationAddressCall::WithOrderId(const QString& format, int orderId)
{
    QString address = format;
    const qsizetype hole = address.indexOf(QLatin1String("%d"));
    // Only the first hole is filled: "a/%d" with 7 becomes "a/7". A format without one comes back
    // unchanged.
    if (hole >= 0)
        address.replace(hole, 2, QString::number(orderId));
    return address;
}
