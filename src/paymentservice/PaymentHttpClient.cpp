/*
 * Runs one HTTP exchange over a socket and turns its outcome into a body or an exception. Get,
 * Post and Put all lead to send, which checks the address, builds the request bytes and runs a
 * local event loop where socket and timer signals feed the reply reader. The first outcome
 * recorded ends the loop, and later signals do not replace it. Afterwards the socket is aborted,
 * and a failure is logged and thrown or the body is returned as UTF-8. Socket, reader, timer and
 * loop are locals of send, so no exchange carries over into the next.
 */
#include "paymentservice/PaymentHttpClient.h"

#include "frame/log/Logger.h"
#include "paymentservice/HttpReplyReader.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QLocale>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

namespace paymentservice {

namespace {

bool isLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Replies are UTF-8 unless they name another character set that Qt knows.
QByteArray asUtf8(QByteArray body, const QString& contentType)
{
    // Takes the name without quotes: charset="iso-8859-1" captures iso-8859-1.
    static const QRegularExpression charsetPattern(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                                   QRegularExpression::CaseInsensitiveOption);
    const QString charset = charsetPattern.match(contentType).captured(1);
    if (!charset.isEmpty() && charset.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0) {
        // A name Qt does not know leaves the bytes as they came.
        if (const auto encoding = QStringConverter::encodingForName(charset.toLatin1().constData()))
            body = QString(QStringDecoder(*encoding).decode(body)).toUtf8();
    }
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    return body;
}

// What one read of the reply takes at most, so that a fast server cannot fill the memory before the size
// of its body is looked at.
constexpr qint64 ReadChunkBytes = 256 * 1024;

} // namespace

// Trimming matters when the reason is empty: 404 then gives "HTTP 404" without a trailing space.
EPaymentHttpStatus::EPaymentHttpStatus(int status, const QString& reason)
    : Exception(QStringLiteral("HTTP %1 %2").arg(status).arg(reason).trimmed())
    , status_(status)
{}

TpaymentHttpClient::TpaymentHttpClient(const TpaymentClientSettings& settings, int deadlineMs)
    : settings_(settings)
    , deadlineMs_(deadlineMs)
{}

void TpaymentHttpClient::CheckScheme(const QString& url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return;
    if (scheme == QLatin1String("http") && isLoopback(parsed.host()))
        return;
    throw Exception(QStringLiteral("Url til api service må begynne med https"));
}

QByteArray TpaymentHttpClient::Get(const QString& url)
{
    return send(Verb::Get, url, {});
}

QByteArray TpaymentHttpClient::Post(const QString& url, const QByteArray& body)
{
    return send(Verb::Post, url, body);
}

QByteArray TpaymentHttpClient::Put(const QString& url, const QByteArray& body)
{
    return send(Verb::Put, url, body);
}

QByteArray TpaymentHttpClient::send(Verb verb, const QString& url, const QByteArray& body)
{
    CheckScheme(url);
    const QUrl address(url, QUrl::TolerantMode);
    if (!address.isValid() || address.host().isEmpty())
        throw Exception(QStringLiteral("Url til api service er ugyldig"));
    const bool secure = address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;

    // The target goes out exactly as the operation built it.
    const qsizetype authorityEnd = url.indexOf(QLatin1Char('/'), url.indexOf(QLatin1String("://")) + 3);
    const QByteArray target = authorityEnd < 0 ? QByteArray("/") : url.mid(authorityEnd).toUtf8();
    // Indexed by the Verb value, so the order must match the enum.
    static const char* const verbs[] = {"GET", "POST", "PUT"};
    // The Host header takes only what follows the last @, so "user@host:8080" becomes "host:8080";
    // the credentials sent come from the settings.
    QByteArray request = QByteArray(verbs[int(verb)]) + ' ' + target + " HTTP/1.1\r\nHost: " +
                         address.authority(QUrl::FullyEncoded).section(QLatin1Char('@'), -1).toUtf8() +
                         "\r\nAuthorization: Basic " +
                         (settings_.Username + QLatin1Char(':') + settings_.Password).toUtf8().toBase64() +
                         "\r\nAccept: application/json\r\nContent-Type: application/json; charset=utf-8\r\n";
    // Counted in bytes, and sent for an empty body too, as Content-Length: 0.
    if (verb != Verb::Get)
        request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    request += "Connection: close\r\n\r\n";
    if (verb != Verb::Get)
        request += body;

    QSslSocket socket;
    socket.setReadBufferSize(ReadChunkBytes);
    THttpReplyReader reader(settings_.MaxReplyBytes);
    QEventLoop loop;
    // Set once the connection is ready for the request; it decides whether a failure is reported
    // as no contact or as a lost connection or missing answer.
    bool reached = false;
    bool done = false;
    int refusedStatus = 0;
    QString failure; // for the clerk
    QString detail;  // the transport's own words, for the log
    // Only the first call counts, since one broken connection can raise several signals. An empty
    // text means success.
    const auto finish = [&](const QString& why, const QString& raw) {
        if (done)
            return;
        done = true;
        failure = why;
        detail = raw;
        loop.quit();
    };
    const QString unreachable = QStringLiteral("Fikk ikke kontakt med api service (%1)").arg(address.host());
    const QString lost = QStringLiteral("Forbindelsen til api service ble brutt før svaret kom");
    // Whether what has arrived settles the exchange.
    const auto judge = [&] {
        // The status is judged before completeness, so a 404 ends the exchange as soon as its head
        // is read, without waiting for the body. Redirects also count as refused and are not
        // followed. If no branch applies, the loop goes on waiting.
        if (reader.Malformed())
            finish(QStringLiteral("Svaret fra api service er ikke gyldig HTTP"), QString());
        else if (reader.TooLarge())
            finish(QStringLiteral("Svaret fra api service er for stort (mer enn %1 byte)")
                       .arg(QLocale().toString(settings_.MaxReplyBytes)),
                   QString());
        else if (reader.HeadRead() && (reader.Status() < 200 || reader.Status() > 299)) {
            refusedStatus = reader.Status();
            finish(EPaymentHttpStatus(refusedStatus, reader.Reason()).message(), QString());
        } else if (reader.Complete())
            finish(QString(), QString());
    };
    // What the socket still holds when the connection ends; a closed socket holds nothing.
    const auto ended = [&](const QString& raw) {
        // The last bytes must reach the reader before it is told of the close, and judge must run
        // before the final finish: a reply that is whole by then succeeds, and only an unsettled
        // one is reported as lost or unreachable.
        if (socket.bytesAvailable() > 0)
            reader.Add(socket.readAll());
        reader.Closed();
        judge();
        finish(reached ? lost : unreachable, raw);
    };

    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        // 12500 ms is shown as 12.5 seconds, with the locale's decimal sign.
        if (reached)
            finish(QStringLiteral("Fikk ikke svar fra api service innen %1 sekunder")
                       .arg(QLocale().toString(deadlineMs_ / 1000.0)),
                   QString());
        else
            finish(unreachable, QStringLiteral("no connection within %1 ms").arg(deadlineMs_));
    });
    // With TLS the request waits for the encrypted signal, so the password is not written before
    // the handshake and certificate check have succeeded.
    QObject::connect(&socket, secure ? &QSslSocket::encrypted : &QSslSocket::connected, &loop, [&] {
        reached = true;
        socket.write(request);
    });
    QObject::connect(&socket, &QSslSocket::readyRead, &loop, [&] {
        reader.Add(socket.readAll());
        judge();
    });
    // The errors are not ignored, so the handshake fails; recording them here keeps the
    // certificate's own messages for the log, ahead of the socket error that follows.
    QObject::connect(&socket, &QSslSocket::sslErrors, &loop, [&](const QList<QSslError>& errors) {
        QStringList texts;
        for (const QSslError& error : errors)
            texts << error.errorString();
        finish(unreachable, texts.join(QStringLiteral(", ")));
    });
    QObject::connect(&socket, &QSslSocket::disconnected, &loop, [&] { ended(QStringLiteral("closed")); });
    QObject::connect(&socket, &QSslSocket::errorOccurred, &loop,
                     [&](QAbstractSocket::SocketError) { ended(socket.errorString()); });

    // Started before connecting, so that time spent on the connection counts too.
    deadline.start(deadlineMs_);
    if (secure) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setProtocol(QSsl::TlsV1_2OrLater);
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        socket.setSslConfiguration(tls);
        socket.connectToHostEncrypted(address.host(), quint16(address.port(443)));
    } else {
        socket.connectToHost(address.host(), quint16(address.port(80)));
    }
    // A failure may be reported while connecting, before the loop runs. Quitting a loop not yet
    // started has no effect, and the deadline would then find done set and not quit it either, so
    // exec would never return.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();
    // Aborting can signal a disconnect and run ended once more; done is already set, so the
    // recorded outcome stands.
    socket.abort();

    if (!failure.isEmpty()) {
        // User info and query are dropped from the logged address, as they can hold credentials or
        // customer data.
        Logger().LogWarning(QStringLiteral("Payment service exchange {Url} failed: {Message} {Detail}"),
                            {TLogValue(address.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)),
                             TLogValue(failure), TLogValue(detail)});
        // Only a refused status gets the type that carries the number; other failures are plain
        // exceptions.
        if (refusedStatus != 0)
            throw EPaymentHttpStatus(refusedStatus, reader.Reason());
        throw Exception(failure);
    }
    return asUtf8(reader.Body(), reader.Header("content-type"));
}

} // namespace paymentservice
