#include "backoffice/client/ApiHttpClient.h"

#include "frame/Exception.h"

#include <memory>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QStringDecoder>

namespace {

QString cancelledText()
{
    return QStringLiteral("The request was cancelled");
}

QNetworkRequest requestFor(const QUrl& url, const QString& username, const QString& password, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Content-Type", "application/json; charset=utf-8");
    request.setRawHeader("Authorization",
                         "Basic " + (username + QLatin1Char(':') + password).toUtf8().toBase64());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    if (url.scheme() == QLatin1String("https")) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setProtocol(QSsl::TlsV1_2);
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        request.setSslConfiguration(tls);
    }
    return request;
}

QUrl checkedUrl(const QString& text)
{
    const QUrl url(text, QUrl::TolerantMode);
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        throw Exception(QStringLiteral("The address of the api service must begin with http:// or https://"));
    if (!url.isValid() || url.host().isEmpty())
        throw Exception(QStringLiteral("The address of the api service is not a valid url"));
    return url;
}

// Replies are UTF-8 unless they name another character set that Qt knows.
QByteArray asUtf8(QByteArray body, const QString& contentType)
{
    static const QRegularExpression charsetPattern(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                                   QRegularExpression::CaseInsensitiveOption);
    const QString charset = charsetPattern.match(contentType).captured(1);
    if (!charset.isEmpty() && charset.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0) {
        if (const auto encoding = QStringConverter::encodingForName(charset.toLatin1().constData()))
            body = QString(QStringDecoder(*encoding).decode(body)).toUtf8();
    }
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    return body;
}

} // namespace

TapiHttpClient::TapiHttpClient(const TapiClientSettings& settings)
    : username_(settings.Username)
    , password_(settings.Password)
    , transferTimeoutMs_(settings.TransferTimeoutMs)
{}

QByteArray TapiHttpClient::Get(const TapiUrl& url)
{
    return send(Verb::Get, url, {});
}

QByteArray TapiHttpClient::Post(const TapiUrl& url, const QByteArray& body)
{
    return send(Verb::Post, url, body);
}

QByteArray TapiHttpClient::Put(const TapiUrl& url, const QByteArray& body)
{
    return send(Verb::Put, url, body);
}

QByteArray TapiHttpClient::Delete(const TapiUrl& url)
{
    return send(Verb::Delete, url, {});
}

void TapiHttpClient::CloseConnection()
{
    const QMutexLocker lock(&mutex_);
    closed_ = true;
    if (reply_)
        QMetaObject::invokeMethod(reply_, &QNetworkReply::abort, Qt::QueuedConnection);
}

bool TapiHttpClient::closed() const
{
    const QMutexLocker lock(&mutex_);
    return closed_;
}

QByteArray TapiHttpClient::send(Verb verb, const TapiUrl& url, const QByteArray& body)
{
    const QNetworkRequest request =
        requestFor(checkedUrl(url.Text()), username_, password_, transferTimeoutMs_);
    if (closed())
        throw Exception(cancelledText());

    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply;
    switch (verb) {
    case Verb::Get:
        reply.reset(manager.get(request));
        break;
    case Verb::Post:
        reply.reset(manager.post(request, body));
        break;
    case Verb::Put:
        reply.reset(manager.put(request, body));
        break;
    case Verb::Delete:
        reply.reset(manager.deleteResource(request));
        break;
    }
    {
        const QMutexLocker lock(&mutex_);
        reply_ = reply.get();
        if (closed_)
            reply->abort();
    }
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    {
        const QMutexLocker lock(&mutex_);
        reply_ = nullptr;
    }
    return replyBody(*reply);
}

QByteArray TapiHttpClient::replyBody(QNetworkReply& reply) const
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        const QString reason =
            reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
        throw Exception(reason.isEmpty() ? QStringLiteral("HTTP %1").arg(status.toInt())
                                         : QStringLiteral("HTTP %1 %2").arg(status.toInt()).arg(reason));
    }
    if (reply.error() != QNetworkReply::NoError) {
        if (closed())
            throw Exception(cancelledText());
        if (reply.error() == QNetworkReply::OperationCanceledError ||
            reply.error() == QNetworkReply::TimeoutError)
            throw Exception(QStringLiteral("The back office did not answer within %1 seconds")
                                .arg(QString::number(transferTimeoutMs_ / 1000.0)));
        throw Exception(reply.errorString());
    }
    return asUtf8(reply.readAll(), reply.header(QNetworkRequest::ContentTypeHeader).toString());
}
