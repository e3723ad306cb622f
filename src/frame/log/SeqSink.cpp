#include "frame/log/SeqSink.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

TSeqSink::TSeqSink(const QString& url, const QString& apiKey, SeqTimeouts timeouts)
    : FUrl(url)
    , apiKey_(apiKey.toUtf8())
    , timeouts_(timeouts)
{
    if (!FUrl.endsWith(QLatin1Char('/')))
        FUrl += QLatin1Char('/');
    FUrl += QLatin1String("api/events/raw?clef");
}

void TSeqSink::Write(const ILogEntryPtr& entry)
{
    // Qt's network stack is gone with the application object; what is left then cannot be sent.
    if (!entry || !QCoreApplication::instance() || abandoned_)
        return;
    const QUrl url(FUrl);
    if (!url.isValid())
        return;

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/vnd.serilog.clef"));
    if (!apiKey_.isEmpty())
        request.setRawHeader(QByteArrayLiteral("X-Seq-ApiKey"), apiKey_);
    // A redirect would carry the key to wherever it points.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (FUrl.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setProtocol(QSsl::TlsV1_2OrLater);
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        request.setSslConfiguration(tls);
    }

    // A client of its own for this event alone.
    QNetworkAccessManager client;
    QNetworkReply* reply = client.post(request, entry->FormatCompactJson().toUtf8());

    QEventLoop loop;
    QTimer connectTimer;
    QTimer transferTimer;
    connectTimer.setSingleShot(true);
    transferTimer.setSingleShot(true);
    QObject::connect(&connectTimer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(&transferTimer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::requestSent, &loop, [&] {
        if (connectTimer.isActive()) {
            connectTimer.stop();
            transferTimer.start(timeouts_.transfer);
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connectTimer.start(timeouts_.connect);
    {
        QMutexLocker lock(&replyLock_);
        replyUnderWay_ = reply;
        if (abandoned_)
            reply->abort();
    }
    if (!reply->isFinished())
        loop.exec();
    {
        QMutexLocker lock(&replyLock_);
        replyUnderWay_ = nullptr;
    }
    // The answer and its status tell nothing the till acts on; they go with the reply.
    delete reply;
}

void TSeqSink::Abandon()
{
    abandoned_ = true;
    QMutexLocker lock(&replyLock_);
    // The reply belongs to the writer thread; its event loop runs the abort.
    if (replyUnderWay_)
        QMetaObject::invokeMethod(replyUnderWay_, &QNetworkReply::abort, Qt::QueuedConnection);
}
