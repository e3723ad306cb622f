/*
 * Serves HTTP or HTTPS on a loopback port from a thread of its own. Each connection carries one
 * request, which is recorded, checked for credentials and then answered by the play or by the
 * first behaviour told for its route. When the socket disconnects, the way the reply ended is
 * written to the record. The test's thread and the server's thread meet in the lists and the play,
 * guarded by mutex_, and changed_ wakes the waiting test when a request arrives or ends. start()
 * sets the credentials before the thread runs, so they are read without the lock.
 */
#include "PaymentServicePeer.h"

#include <QDeadlineTimer>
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

// An unreadable file gives empty bytes, which start() then meets as a null certificate or key.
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
    case 302:
        return "302 Found";
    case 401:
        return "401 Unauthorized";
    case 404:
        return "404 Not Found";
    case 500:
        return "500 Internal Server Error";
    // Any other status still gets a well-formed line: 503 becomes "503 Status".
    default:
        return QByteArray::number(status) + " Status";
    }
}

// The head of a reply; without a length the body runs to the end of the connection.
QByteArray head(const QByteArray& firstLine, int status, std::optional<qint64> length)
{
    QByteArray text =
        firstLine + "\r\nContent-Type: application/json; charset=utf-8\r\nConnection: close\r\n";
    if (status >= 300 && status < 400)
        text += "Location: /\r\n";
    if (length)
        text += "Content-Length: " + QByteArray::number(*length) + "\r\n";
    return text + "\r\n";
}

constexpr qint64 HugeBodyBytes = qint64(300) << 20;
constexpr qsizetype TrickleBodyBytes = 1000;
constexpr qsizetype StreamPieceBytes = 64 * 1024;

} // namespace

// Lives on the peer's thread: accepts connections and reads one request from each.
class PaymentServicePeer::Server final : public QTcpServer
{
public:
    Server(PaymentServicePeer& peer, std::optional<QSslConfiguration> tls)
        : peer_(peer)
        , tls_(std::move(tls))
    {}
    // Deleting an open socket emits disconnected, whose handler uses peer_. Left to the base
    // class, the sockets would go after this class's members had ended.
    ~Server() override
    {
        // While this object is whole: a connection still open ends as cut.
        qDeleteAll(findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly));
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // The server is the parent, which is how the destructor finds the connections still open.
        QTcpSocket* socket = tls_ ? new QSslSocket(this) : new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        if (auto* secure = qobject_cast<QSslSocket*>(socket)) {
            // The configuration has to be in place before the handshake starts on the next lines.
            secure->setSslConfiguration(*tls_);
            QObject::connect(secure, &QSslSocket::sslErrors, secure, [secure] { secure->abort(); });
            secure->startServerEncryption();
        }
        // Shared by the handlers below and by delayed replies, so it lives as long as the last of
        // them.
        auto exchange = std::make_shared<Exchange>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket, exchange] {
            // An index of -1 means no complete request was read, so there is nothing to end. An
            // ending the peer set itself goes first; otherwise the reply counts as sent when it
            // was written whole and no bytes are left in the socket's buffer.
            if (exchange->index >= 0) {
                const bool sent = exchange->whole && socket->bytesToWrite() == 0;
                peer_.end(exchange->index,
                          exchange->ending.value_or(sent ? Ending::Sent : Ending::CutByTill));
                exchange->index = -1;
            }
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, exchange] {
            if (!socket->isReadable())
                return;
            QByteArray& buffer = exchange->buffer;
            // A request may arrive in pieces, so they are gathered until the blank line and the
            // whole body are there.
            buffer += socket->readAll();
            // Whatever follows the first request on a connection is thrown away.
            if (exchange->served) {
                buffer.clear();
                return;
            }
            const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            Request request;
            const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = QString::fromLatin1(first.value(0));
            request.target = QString::fromLatin1(first.value(1)).mid(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                // Splitting at the line feed leaves a carriage return, which trimmed() removes.
                // The lower-case name makes the lookups independent of the sender's spelling; a
                // repeated header keeps its last value.
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                           lines[i].mid(colon + 1).trimmed());
            }
            // A missing or unreadable length counts as 0. With the blank line at 100 and a length
            // of 20, the request is complete at 124 bytes.
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            if (buffer.size() < headerEnd + 4 + length)
                return;
            request.body = buffer.mid(headerEnd + 4, length);
            buffer.clear();
            exchange->served = true;
            serve(socket, exchange, request);
        });
    }

private:
    // One connection: its request and how far its reply has gone.
    struct Exchange
    {
        QByteArray buffer;
        bool served = false;
        qsizetype index = -1;         // of the request in the record, once read
        bool whole = false;           // the reply is written whole: a close from now on is Sent
        std::optional<Ending> ending; // how the peer itself ended it
        qint64 streamed = 0;          // of an endless body
    };

    void serve(QTcpSocket* socket, const std::shared_ptr<Exchange>& exchange, const Request& request)
    {
        // A request held back moves its money before any later one is answered.
        peer_.playLate();
        // Recorded before the credentials are checked, so a request answered 401 is in the list
        // too.
        exchange->index = peer_.record(request);
        const QString path = request.target.section(QLatin1Char('?'), 0, 0);
        // QUrlQuery leaves "+" as it is, so it is turned into an encoded blank while the query is
        // still encoded. "a+b%2Bc" then decodes to "a b+c", and a real plus survives.
        const QUrlQuery query(QUrl(QLatin1Char('/') + request.target)
                                  .query(QUrl::FullyEncoded)
                                  .replace(QLatin1Char('+'), QLatin1String("%20")));
        const QByteArray expected =
            "Basic " + (peer_.user_ + QLatin1Char(':') + peer_.password_).toUtf8().toBase64();
        // A refused request returns before takeBehaviour(), so it uses up no told behaviour and
        // never reaches the play.
        if (request.headers.value("authorization") != expected) {
            answer(socket, *exchange, head("HTTP/1.1 " + statusLine(401), 401, 0));
            return;
        }
        const std::optional<Behaviour> told = peer_.takeBehaviour(path);
        // The socket stays open and silent. The held play runs from end() when the connection
        // closes, or at the start of the next request, whichever comes first.
        if (told && told->action == Action::Late) {
            if (told->play)
                peer_.holdLate({exchange->index, request.method, path, query, request.body});
            return;
        }
        QByteArray body;
        if (!told || told->play) {
            // The lock covers the play alone. takeBehaviour() and holdLate() lock the same
            // non-recursive mutex themselves and would deadlock inside it.
            const QMutexLocker lock(&peer_.mutex_);
            body = peer_.play_.answer(request.method, path, query, request.body);
        }
        if (!told) {
            answer(socket, *exchange, head("HTTP/1.1 " + statusLine(200), 200, body.size()) + body);
            return;
        }
        if (!told->body.isEmpty())
            body = told->body;
        QPointer<QTcpSocket> alive(socket);
        // With the socket as context, the timer does not fire once the socket is gone. The
        // behaviour and body are copied because this function has returned by then.
        QTimer::singleShot(told->delayMs, socket, [this, alive, exchange, behaviour = *told, body] {
            if (alive)
                reply(alive, exchange, behaviour, body);
        });
    }

    // Works in two steps: the first switch settles status and body or ends the matter, the second
    // chooses how the bytes are written.
    void reply(QTcpSocket* socket, const std::shared_ptr<Exchange>& exchange, const Behaviour& told,
               QByteArray body)
    {
        int status = told.httpStatus;
        const auto firstLine = [&](const QByteArray& standard) {
            return told.statusLine.isEmpty() ? standard : told.statusLine;
        };
        switch (told.action) {
        case Action::Drop:
            // Set before abort(), which emits disconnected at once; the handler would otherwise
            // record CutByTill.
            exchange->ending = Ending::Dropped;
            socket->abort();
            return;
        case Action::Hang:
        case Action::Late:
            // whole stays false, so the till's closing is recorded as CutByTill.
            return;
        case Action::Empty:
            body.clear();
            status = 200;
            break;
        case Action::NotJson:
            body = "<html><body>Bad Gateway</body></html>";
            status = 200;
            break;
        case Action::Redirect:
            if (!told.play && told.body.isEmpty())
                body = "{\"statusCode\":200}";
            status = 302;
            break;
        case Action::Answer:
        case Action::NotHttp:
        case Action::Trickle:
        case Action::Twice:
        case Action::Huge:
        case Action::Flood:
            break;
        }
        // A told status line replaces the standard one for every action that gets here, NotHttp
        // included.
        const QByteArray line = firstLine(told.action == Action::NotHttp ? QByteArray("HTTP/1.1 OK")
                                                                         : "HTTP/1.1 " + statusLine(status));
        switch (told.action) {
        case Action::Trickle:
            // A body of 200 bytes gets 800 blanks, one over 1000 none. JSON allows trailing
            // blanks, so the padded body still parses. The length is taken after the padding.
            body += QByteArray(qMax<qsizetype>(0, TrickleBodyBytes - body.size()), ' ');
            trickle(socket, exchange, head(line, status, body.size()) + body, told.intervalMs);
            return;
        case Action::Twice: {
            const QByteArray once = head(line, status, body.size()) + body;
            answer(socket, *exchange, once + once);
            return;
        }
        case Action::Huge:
            // The head declares 314572800 bytes, but at the default limit the body stops after
            // 16777216, short of what was promised.
            stream(socket, exchange, head(line, status, HugeBodyBytes), body,
                   qMin(told.limitBytes, HugeBodyBytes));
            return;
        case Action::Flood:
            stream(socket, exchange, head(line, status, std::nullopt), body, told.limitBytes);
            return;
        default:
            answer(socket, *exchange, head(line, status, body.size()) + body);
        }
    }

    static void answer(QTcpSocket* socket, Exchange& exchange, const QByteArray& bytes)
    {
        socket->write(bytes);
        // Set before the disconnect, since the disconnected handler reads it. disconnectFromHost()
        // first lets the pending bytes go out.
        exchange.whole = true;
        socket->disconnectFromHost();
    }

    static void trickle(QTcpSocket* socket, const std::shared_ptr<Exchange>& exchange,
                        const QByteArray& bytes, int intervalMs)
    {
        // A child of the socket, so the two are deleted together.
        auto* timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, exchange, bytes, timer] {
            if (socket->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                return;
            }
            // streamed counts the head's bytes here too, as the head trickles along with the body.
            if (exchange->streamed < bytes.size())
                socket->write(bytes.mid(exchange->streamed++, 1));
            if (exchange->streamed == bytes.size()) {
                timer->stop();
                exchange->whole = true;
                socket->disconnectFromHost();
            }
        });
        // At the default 100 ms, a body of 1000 bytes takes 100 seconds, with the head on top. An
        // interval of 0 or less becomes 1 ms.
        timer->start(qMax(intervalMs, 1));
    }

    // Writes the head, then the body's start followed by blanks, a piece at a time as the till takes it,
    // until the till closes or the limit is reached; nothing the size of the whole is ever held.
    static void stream(QTcpSocket* socket, const std::shared_ptr<Exchange>& exchange, const QByteArray& head,
                       const QByteArray& start, qint64 limit)
    {
        const auto next = [socket, exchange, start, limit] {
            // A new piece waits until the last one has left the buffer, so a slow reader holds the
            // stream back instead of filling memory.
            if (socket->bytesToWrite() > 0 || socket->state() != QAbstractSocket::ConnectedState)
                return;
            if (exchange->streamed >= limit) {
                exchange->ending = Ending::RanOut;
                socket->disconnectFromHost();
                return;
            }
            QByteArray piece =
                exchange->streamed < start.size() ? start.mid(exchange->streamed) : QByteArray();
            piece += QByteArray(StreamPieceBytes - qMin<qsizetype>(piece.size(), StreamPieceBytes), ' ');
            // The last piece is cut to the limit: 100000 bytes go out as 65536 and 34464, and the
            // next call ends the reply as RanOut.
            piece.truncate(qsizetype(qMin<qint64>(piece.size(), limit - exchange->streamed)));
            exchange->streamed += piece.size();
            socket->write(piece);
        };
        // Connected before the head is written: the head's own bytesWritten sets off the first
        // piece, and each piece the next.
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, next);
        socket->write(head);
    }

    PaymentServicePeer& peer_;
    const std::optional<QSslConfiguration> tls_;
};

PaymentServicePeer::PaymentServicePeer() = default;

PaymentServicePeer::~PaymentServicePeer()
{
    // The server and its sockets belong to the peer's thread and have to be deleted there.
    // Blocking keeps this object's members alive while the closing connections record their
    // endings, and the thread must still be running its event loop, so quit() comes after.
    // Destroying the peer from its own thread would deadlock.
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
        // Fails before the thread starts. The key has to be an elliptic-curve key in PEM form;
        // another kind loads as null.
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
    // A helper living on the new thread, so that the queued call runs there. The server is then
    // created on that thread, and its connections are handled there as well.
    auto* starter = new QObject;
    starter->moveToThread(&thread_);
    QMetaObject::invokeMethod(
        starter,
        [&, configuration, starter] {
            server_ = new Server(*this, configuration);
            // Port 0 lets the system pick a free port, which is read back on the next line.
            ok = server_->listen(QHostAddress::LocalHost, 0);
            port_ = server_->serverPort();
            delete starter;
            // Comes last, because start() may return right after it and ok and listening are its
            // local variables.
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

bool PaymentServicePeer::waitForRequests(qsizetype count, int guardMs) const
{
    // One deadline for the whole wait, so wake-ups for other changes do not prolong it.
    const QDeadlineTimer guard(guardMs);
    const QMutexLocker lock(&mutex_);
    while (requests_.size() < count) {
        if (!changed_.wait(&mutex_, guard))
            return requests_.size() >= count;
    }
    return true;
}

PaymentServicePeer::Ending PaymentServicePeer::waitForEnding(qsizetype index, int guardMs) const
{
    const QDeadlineTimer guard(guardMs);
    const QMutexLocker lock(&mutex_);
    for (;;) {
        // A request that has not come yet counts as Open, so a test may wait for an index in
        // advance.
        const Ending ending = index < requests_.size() ? requests_[index].ending : Ending::Open;
        if (ending != Ending::Open || !changed_.wait(&mutex_, guard))
            return ending;
    }
}

void PaymentServicePeer::tell(const Behaviour& behaviour)
{
    const QMutexLocker lock(&mutex_);
    behaviours_.append(behaviour);
}

void PaymentServicePeer::withPlay(const std::function<void(PaymentServicePlay&)>& use)
{
    const QMutexLocker lock(&mutex_);
    // The callback must not call tell(), requests() or the waiting functions: the lock is already
    // held and not recursive.
    use(play_);
}

std::optional<PaymentServicePeer::Behaviour> PaymentServicePeer::takeBehaviour(const QString& route)
{
    const QMutexLocker lock(&mutex_);
    for (qsizetype i = 0; i < behaviours_.size(); ++i) {
        Behaviour& behaviour = behaviours_[i];
        if (behaviour.route != route)
            continue;
        // Copied first, because removing the entry would leave the reference dangling.
        const Behaviour taken = behaviour;
        // With times 2 the entry is kept after the first request and removed after the second. At
        // -1 it is never counted down and hides later entries for the same route.
        if (behaviour.times > 0 && --behaviour.times == 0)
            behaviours_.removeAt(i);
        return taken;
    }
    return std::nullopt;
}

qsizetype PaymentServicePeer::record(const Request& request)
{
    const QMutexLocker lock(&mutex_);
    requests_.append(request);
    changed_.wakeAll();
    // Requests are appended and never removed, so the index stays valid for end() and the waiting
    // test.
    return requests_.size() - 1;
}

void PaymentServicePeer::end(qsizetype index, Ending ending)
{
    // Before the lock, which playLate() takes itself, and before the wake-up, so that a test that
    // sees the ending also finds the money moved.
    playLate(index);
    const QMutexLocker lock(&mutex_);
    if (requests_[index].ending == Ending::Open)
        requests_[index].ending = ending;
    changed_.wakeAll();
}

void PaymentServicePeer::holdLate(const LatePlay& late)
{
    const QMutexLocker lock(&mutex_);
    late_.append(late);
}

void PaymentServicePeer::playLate(std::optional<qsizetype> index)
{
    const QMutexLocker lock(&mutex_);
    for (qsizetype i = 0; i < late_.size();) {
        if (index && late_[i].index != *index) {
            ++i;
            continue;
        }
        // Taking the entry out moves the next one to i, so i stays put. Each held request is thus
        // played once, and its reply is dropped.
        const LatePlay late = late_.takeAt(i);
        play_.answer(late.method, late.path, late.query, late.body);
    }
}
