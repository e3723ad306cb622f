#include "PaymentServicePeer.h"

#include <QFile>
#include <QPointer>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray statusLine(int status)
{
    switch (status) {
    case 200:
        return "200 OK";
    case 401:
        return "401 Unauthorized";
    case 404:
        return "404 Not Found";
    case 500:
        return "500 Internal Server Error";
    default:
        return QByteArray::number(status) + " Status";
    }
}

} // namespace

// Lives on the peer's thread: accepts connections and reads one request from each.
class PaymentServicePeer::Server final : public QTcpServer
{
public:
    Server(PaymentServicePeer& peer, std::optional<QSslConfiguration> tls)
        : peer_(peer)
        , tls_(std::move(tls))
    {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        QTcpSocket* socket = tls_ ? new QSslSocket(this) : new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        if (auto* secure = qobject_cast<QSslSocket*>(socket)) {
            secure->setSslConfiguration(*tls_);
            QObject::connect(secure, &QSslSocket::sslErrors, secure, [secure] { secure->abort(); });
            secure->startServerEncryption();
        }
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            if (!socket->isReadable())
                return;
            *buffer += socket->readAll();
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            Request request;
            const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = QString::fromLatin1(first.value(0));
            request.target = QString::fromLatin1(first.value(1)).mid(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                           lines[i].mid(colon + 1).trimmed());
            }
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            if (buffer->size() < headerEnd + 4 + length)
                return;
            request.body = buffer->mid(headerEnd + 4, length);
            buffer->clear();
            serve(socket, request);
        });
    }

private:
    void serve(QTcpSocket* socket, const Request& request)
    {
        peer_.record(request);
        const QString path = request.target.section(QLatin1Char('?'), 0, 0);
        const QUrlQuery query(QUrl(QLatin1Char('/') + request.target)
                                  .query(QUrl::FullyEncoded)
                                  .replace(QLatin1Char('+'), QLatin1String("%20")));
        const QByteArray expected =
            "Basic " + (peer_.user_ + QLatin1Char(':') + peer_.password_).toUtf8().toBase64();
        if (request.headers.value("authorization") != expected) {
            send(socket, 401, QByteArray());
            return;
        }
        const std::optional<Behaviour> told = peer_.takeBehaviour(path);
        QByteArray body;
        if (!told || told->play) {
            const QMutexLocker lock(&peer_.mutex_);
            body = peer_.play_.answer(request.method, path, query, request.body);
        }
        if (!told) {
            send(socket, 200, body);
            return;
        }
        if (!told->body.isEmpty())
            body = told->body;
        const Action action = told->action;
        const int status = told->httpStatus;
        QPointer<QTcpSocket> alive(socket);
        QTimer::singleShot(told->delayMs, socket, [this, alive, action, status, body] {
            if (!alive)
                return;
            if (action == Action::Drop)
                alive->abort();
            else if (action == Action::Answer)
                send(alive, status, body);
        });
    }

    static void send(QTcpSocket* socket, int status, const QByteArray& body)
    {
        socket->write("HTTP/1.1 " + statusLine(status) +
                      "\r\nContent-Type: application/json; charset=utf-8\r\nConnection: close\r\n"
                      "Content-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    PaymentServicePeer& peer_;
    const std::optional<QSslConfiguration> tls_;
};

PaymentServicePeer::PaymentServicePeer() = default;

PaymentServicePeer::~PaymentServicePeer()
{
    if (server_)
        QMetaObject::invokeMethod(
            server_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

bool PaymentServicePeer::start(const QString& user, const QString& password, const std::optional<Tls>& tls)
{
    user_ = user;
    password_ = password;
    std::optional<QSslConfiguration> configuration;
    if (tls) {
        QSslConfiguration server = QSslConfiguration::defaultConfiguration();
        const QSslCertificate certificate(readFile(tls->certificateFile), QSsl::Pem);
        const QSslKey key(readFile(tls->keyFile), QSsl::Ec, QSsl::Pem);
        if (certificate.isNull() || key.isNull())
            return false;
        server.setLocalCertificate(certificate);
        server.setPrivateKey(key);
        server.setProtocol(tls->protocol);
        server.setPeerVerifyMode(QSslSocket::VerifyNone);
        configuration = server;
        tls_ = true;
    }
    thread_.start();
    QSemaphore listening;
    bool ok = false;
    auto* starter = new QObject;
    starter->moveToThread(&thread_);
    QMetaObject::invokeMethod(
        starter,
        [&, configuration, starter] {
            server_ = new Server(*this, configuration);
            ok = server_->listen(QHostAddress::LocalHost, 0);
            port_ = server_->serverPort();
            delete starter;
            listening.release();
        },
        Qt::QueuedConnection);
    listening.acquire();
    return ok;
}

QString PaymentServicePeer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2/")
        .arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port_);
}

QList<PaymentServicePeer::Request> PaymentServicePeer::requests() const
{
    const QMutexLocker lock(&mutex_);
    return requests_;
}

void PaymentServicePeer::tell(const Behaviour& behaviour)
{
    const QMutexLocker lock(&mutex_);
    behaviours_.append(behaviour);
}

void PaymentServicePeer::withPlay(const std::function<void(PaymentServicePlay&)>& use)
{
    const QMutexLocker lock(&mutex_);
    use(play_);
}

std::optional<PaymentServicePeer::Behaviour> PaymentServicePeer::takeBehaviour(const QString& route)
{
    const QMutexLocker lock(&mutex_);
    for (qsizetype i = 0; i < behaviours_.size(); ++i) {
        Behaviour& behaviour = behaviours_[i];
        if (behaviour.route != route)
            continue;
        const Behaviour taken = behaviour;
        if (behaviour.times > 0 && --behaviour.times == 0)
            behaviours_.removeAt(i);
        return taken;
    }
    return std::nullopt;
}

void PaymentServicePeer::record(const Request& request)
{
    const QMutexLocker lock(&mutex_);
    requests_.append(request);
}
