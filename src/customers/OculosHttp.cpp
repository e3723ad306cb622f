/*
 * Makes blocking GET and SOAP POST calls on top of Qt's asynchronous network classes. Both build
 * their request with oculosRequest() and wait in waitForOculos(), which raises when no HTTP answer
 * came and otherwise returns status and body. The wait runs a nested event loop, so other events
 * of the thread can be handled before the call returns.
 */
#include "customers/OculosHttp.h"

#include "frame/Exception.h"

#include <algorithm>
#include <memory>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

namespace {

QNetworkRequest oculosRequest(const QString& address, int waitMs)
{
    // The braces matter: with parentheses this line would declare a function.
    QNetworkRequest request{QUrl(address)};
    request.setTransferTimeout(waitMs);
    request.setRawHeader("Accept", "text/html, */*");
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    request.setSslConfiguration(tls);
    return request;
}

OculosHttp::Reply waitForOculos(QNetworkReply* reply)
{
    // The caller owns a reply from QNetworkAccessManager; this deletes it on every way out, the
    // throws included.
    const std::unique_ptr<QNetworkReply> owned(reply);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished does not emit the signal again, and the loop would then
    // never quit.
    if (!reply->isFinished())
        loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::SslHandshakeFailedError)
        throw Exception(QStringLiteral("Oculos sitt sertifikat kunne ikke godkjennes"));
    // The status is 0 when no HTTP response arrived. Qt also sets an error for answers such as 404
    // or 500, but those have a status and are left for the caller to judge.
    if (status == 0 && reply->error() != QNetworkReply::NoError)
        throw Exception(QStringLiteral("Oculos svarer ikke: %1").arg(reply->errorString()));
    return {status, reply->readAll()};
}

} // namespace

// Negative settings count as 0. With 10000 and 6000 the limit is 16000 ms; a sum of 0 switches
// Qt's time-out off.
OculosHttp::OculosHttp(int connectTimeoutMs, int readTimeoutMs)
    // The transfer time-out covers a connection that never comes and a reply that stops alike.
    : waitMs_(std::max(connectTimeoutMs, 0) + std::max(readTimeoutMs, 0))
    , network_(std::make_unique<QNetworkAccessManager>())
{}

OculosHttp::~OculosHttp() = default;

void OculosHttp::Get(const QString& address)
{
    const Reply reply = waitForOculos(network_->get(oculosRequest(address, waitMs_)));
    if (reply.status >= 400)
        throw Exception(QStringLiteral("Oculos svarte med feil (HTTP-status %1)").arg(reply.status));
}

OculosHttp::Reply OculosHttp::PostSoap(const QString& address, const QByteArray& envelope,
                                       const QString& soapAction)
{
    QNetworkRequest request = oculosRequest(address, waitMs_);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", '"' + soapAction.toUtf8() + '"');
    return waitForOculos(network_->post(request, envelope));
}
