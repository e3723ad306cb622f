/*
 * Sends an HTTP request and blocks the calling thread until the reply is complete, refused or
 * cancelled. The four verbs share send, which runs a local event loop while signal handlers
 * collect the body and enforce the size limit and the deadline. replyBody then turns the outcome
 * into UTF-8 bytes or an Exception. CloseConnection may come from another thread; the mutex guards
 * closed_ and reply_, the two fields it shares with send. Once closed, the client sends nothing
 * more.
 */
#include "backoffice/client/ApiHttpClient.h"

#include "frame/Exception.h"

#include <memory>

#include <QEventLoop>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QTimer>

namespace {

QString cancelledText()
{
    return QStringLiteral("The request was cancelled");
}

// What one read of the reply takes at most, so that a fast server cannot fill the memory before the size
// of its body is looked at.
constexpr qint64 ReadChunkBytes = 256 * 1024;

QNetworkRequest requestFor(const QUrl& url, const QString& username, const QString& password)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Content-Type", "application/json; charset=utf-8");
    request.setRawHeader("Authorization",
                         "Basic " + (username + QLatin1Char(':') + password).toUtf8().toBase64());
    // A redirect is not followed, so the Authorization header is not sent on to another address; a
    // 302 reaches replyBody and fails as an HTTP error.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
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
        // An unknown character set leaves the bytes as they came. With "charset=iso-8859-1" the
        // byte E5 becomes the two bytes C3 A5.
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
    , deadlineMs_(settings.DeadlineMs)
    , maxReplyBytes_(settings.MaxReplyBytes)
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
    // Abort has to run in the thread that owns the reply, hence the queued call. The lock keeps
    // send from clearing reply_ and then destroying the reply meanwhile.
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
    const QNetworkRequest request = requestFor(checkedUrl(url.Text()), username_, password_);
    if (closed())
        throw Exception(cancelledText());

    // Declared before the reply so that it is destroyed after it; the manager is the reply's
    // parent and would otherwise delete it first.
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
    reply->setReadBufferSize(ReadChunkBytes);
    {
        const QMutexLocker lock(&mutex_);
        reply_ = reply.get();
        // A CloseConnection that came after the check above found no reply to abort, so its flag
        // is looked at again under the lock that publishes reply_.
        if (closed_)
            reply->abort();
    }

    Stop stop = Stop::None;
    QByteArray received;
    // The first reason wins. It is set before abort, which emits finished and may bring the
    // handlers back in here.
    const auto stopWith = [&reply, &stop, &received](Stop why) {
        if (stop != Stop::None)
            return;
        stop = why;
        received.clear();
        reply->abort();
    };
    const auto take = [this, &reply, &received, &stop, &stopWith] {
        if (stop != Stop::None)
            return;
        received += reply->readAll();
        // With the default limit, 32 full reads of 262144 bytes make exactly 8388608 and pass; one
        // byte more stops the request.
        if (received.size() > maxReplyBytes_)
            stopWith(Stop::TooLarge);
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [this, &reply, &stopWith] {
        // Refuses by the announced length before the whole body is collected; a reply without one
        // is caught by the running total in take.
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        if (declared.isValid() && declared.toLongLong() > maxReplyBytes_)
            stopWith(Stop::TooLarge);
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), take);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&stopWith] { stopWith(Stop::Deadline); });
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply aborted above has already finished, and a quit that comes before exec is lost, so
    // waiting for it would have no end.
    if (!reply->isFinished()) {
        deadline.start(deadlineMs_);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    take();
    {
        const QMutexLocker lock(&mutex_);
        reply_ = nullptr;
    }
    return replyBody(*reply, stop, std::move(received));
}

QByteArray TapiHttpClient::replyBody(QNetworkReply& reply, Stop stop, QByteArray body) const
{
    // Cancellation is tested before anything else, because the abort also leaves a network error
    // that would hide it.
    if (closed())
        throw Exception(cancelledText());
    if (stop == Stop::Deadline)
        throw Exception(QStringLiteral("Fikk ikke svar fra Lumora innen %1 sekunder")
                            .arg(QLocale().toString(deadlineMs_ / 1000.0)));
    if (stop == Stop::TooLarge)
        throw Exception(QStringLiteral("Svaret fra Lumora er for stort (mer enn %1 byte)")
                            .arg(QLocale().toString(maxReplyBytes_)));
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Tested before error(), since Qt reports an HTTP failure there too; a 404 thus reads "HTTP
    // 404 Not Found" when the server names the reason.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        const QString reason =
            reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
        throw Exception(reason.isEmpty() ? QStringLiteral("HTTP %1").arg(status.toInt())
                                         : QStringLiteral("HTTP %1 %2").arg(status.toInt()).arg(reason));
    }
    if (reply.error() != QNetworkReply::NoError)
        throw Exception(reply.errorString());
    return asUtf8(std::move(body), reply.header(QNetworkRequest::ContentTypeHeader).toString());
}
