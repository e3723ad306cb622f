#include "paymentservice/PaymentHttpClient.h"

#include "frame/Exception.h"

#include "paymentservice/HttpReplyReader.h"

#include <QEventLoop>
#include <QHostAddress>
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

TpaymentHttpClient::TpaymentHttpClient(const TpaymentClientSettings& settings)
    : settings_(settings)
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
    static const char* const verbs[] = {"GET", "POST", "PUT"};
    QByteArray request = QByteArray(verbs[int(verb)]) + ' ' + target + " HTTP/1.1\r\nHost: " +
                         address.authority(QUrl::FullyEncoded).section(QLatin1Char('@'), -1).toUtf8() +
                         "\r\nAuthorization: Basic " +
                         (settings_.Username + QLatin1Char(':') + settings_.Password).toUtf8().toBase64() +
                         "\r\nAccept: application/json\r\nContent-Type: application/json; charset=utf-8\r\n";
    if (verb != Verb::Get)
        request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    request += "Connection: close\r\n\r\n";
    if (verb != Verb::Get)
        request += body;

    QSslSocket socket;
    THttpReplyReader reader;
    QString failure;
    bool requestSent = false;
    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    const auto fail = [&](const QString& why) {
        if (failure.isEmpty() && !reader.Complete())
            failure = why;
        loop.quit();
    };
    QObject::connect(&silence, &QTimer::timeout, &loop, [&] {
        fail(requestSent
                 ? QStringLiteral("Fikk ikke svar fra api service innen %1 ms").arg(settings_.ReadTimeoutMs)
                 : QStringLiteral("Fikk ikke kontakt med api service innen %1 ms")
                       .arg(settings_.ConnectTimeoutMs));
    });
    const auto sendRequest = [&] { socket.write(request); };
    QObject::connect(&socket, secure ? &QSslSocket::encrypted : &QSslSocket::connected, &loop, sendRequest);
    QObject::connect(&socket, &QSslSocket::bytesWritten, &loop, [&] {
        if (!requestSent && socket.bytesToWrite() == 0) {
            requestSent = true;
            silence.start(settings_.ReadTimeoutMs);
        }
    });
    QObject::connect(&socket, &QSslSocket::readyRead, &loop, [&] {
        silence.start(settings_.ReadTimeoutMs);
        reader.Add(socket.readAll());
        if (reader.Malformed())
            fail(QStringLiteral("Svaret fra api service er ikke gyldig HTTP"));
        else if (reader.Complete())
            loop.quit();
    });
    QObject::connect(&socket, &QSslSocket::sslErrors, &loop, [&](const QList<QSslError>& errors) {
        QStringList texts;
        for (const QSslError& error : errors)
            texts << error.errorString();
        fail(texts.join(QStringLiteral(", ")));
    });
    // What the socket still holds when the connection ends; a closed socket holds nothing.
    const auto drain = [&] {
        if (socket.bytesAvailable() > 0)
            reader.Add(socket.readAll());
    };
    QObject::connect(&socket, &QSslSocket::disconnected, &loop, [&] {
        drain();
        reader.Closed();
        fail(QStringLiteral("Forbindelsen til api service ble brutt før svaret kom"));
    });
    QObject::connect(&socket, &QSslSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError) {
        drain();
        reader.Closed();
        fail(socket.errorString());
    });

    silence.start(settings_.ConnectTimeoutMs);
    if (secure) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setProtocol(QSsl::TlsV1_2OrLater);
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        socket.setSslConfiguration(tls);
        socket.connectToHostEncrypted(address.host(), quint16(address.port(443)));
    } else {
        socket.connectToHost(address.host(), quint16(address.port(80)));
    }
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    silence.stop();
    socket.abort();

    if (!reader.Complete())
        throw Exception(failure.isEmpty() ? QStringLiteral("Ukjent feil") : failure);
    if (reader.Status() >= 400)
        throw Exception(QStringLiteral("HTTP %1 %2").arg(reader.Status()).arg(reader.Reason()).trimmed());
    return asUtf8(reader.Body(), reader.Header("content-type"));
}

} // namespace paymentservice
