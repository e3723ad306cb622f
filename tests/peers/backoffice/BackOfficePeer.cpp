/*
 * Runs the back office as a child process and steers it from a test. Starting it reads the ports
 * from the lines the child prints; after that each query or command is one blocking HTTP request
 * to the control port. The ports and base URLs are therefore meaningful only after a successful
 * start. Waits are bounded by HangGuardMs, so a stuck child makes a call fail instead of hanging
 * the test.
 */
#include "peers/backoffice/BackOfficePeer.h"

#include "support/HangGuard.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QTcpSocket>

BackOfficePeer::~BackOfficePeer()
{
    stop();
}

// Can be called again: an earlier child is stopped, and its leftover output and TLS ports are
// dropped. The lines are awaited in the order control, HTTP, one per TLS listener, ready; as
// waitForLine discards whatever it skips, that order must match the child's. After a false the
// child may still be running, until the next start, stop or the destructor.
bool BackOfficePeer::start(const QString& user, const QString& password, const QList<TlsListener>& tls)
{
    stop();
    pending_.clear();
    tlsPorts_.clear();
    QStringList arguments{QStringLiteral("--fixtures"), QStringLiteral(LUMORA_BACKOFFICE_FIXTURES_DIR),
                          QStringLiteral("--user"),     user,
                          QStringLiteral("--password"), password};
    for (const TlsListener& listener : tls) {
        // The form is name=certificate,key with an optional third part, for example
        // "main=a.pem,b.pem" and then ",protocol".
        QString definition =
            listener.name + QLatin1Char('=') + listener.certificateFile + QLatin1Char(',') + listener.keyFile;
        if (!listener.protocol.isEmpty())
            definition += QLatin1Char(',') + listener.protocol;
        arguments << QStringLiteral("--https") << definition;
    }
    // Errors of the child appear in the test's own error output, while its standard output stays
    // readable here for the port lines.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(LUMORA_PEER_BACKOFFICE_PATH), arguments);
    if (!process_.waitForStarted(HangGuardMs))
        return false;
    QByteArray line;
    if (!waitForLine("CONTROL ", HangGuardMs, &line))
        return false;
    // Skips the eight characters of the prefix: "CONTROL 40123" gives 40123.
    controlPort_ = quint16(line.mid(8).toUInt());
    if (!waitForLine("HTTP ", HangGuardMs, &line))
        return false;
    httpPort_ = quint16(line.mid(5).toUInt());
    for (int i = 0; i < tls.size(); ++i) {
        if (!waitForLine("HTTPS ", HangGuardMs, &line))
            return false;
        const QList<QByteArray> words = line.split(' ');
        tlsPorts_.insert(QString::fromUtf8(words.value(1)), quint16(words.value(2).toUInt()));
    }
    return waitForLine("READY", HangGuardMs, nullptr);
}

void BackOfficePeer::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    // The child first sees the end of its input and has time to finish by itself; only when that
    // time runs out is it killed. The second wait lets the process object take note of the end.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(HangGuardMs)) {
        process_.kill();
        process_.waitForFinished(HangGuardMs);
    }
}

QString BackOfficePeer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(httpPort_);
}

QString BackOfficePeer::httpsBaseUrl(const QString& listener) const
{
    // A name that was not started gives port 0.
    return QStringLiteral("https://127.0.0.1:%1/").arg(tlsPorts_.value(listener));
}

QJsonArray BackOfficePeer::requests()
{
    QByteArray reply;
    // A failed call also gives an empty list, so an empty result alone does not prove that nothing
    // was recorded.
    if (!control("GET", QStringLiteral("/requests"), {}, &reply))
        return {};
    return QJsonDocument::fromJson(reply).array();
}

bool BackOfficePeer::setReply(const QJsonObject& reply)
{
    return control("POST", QStringLiteral("/reply"), QJsonDocument(reply).toJson(QJsonDocument::Compact),
                   nullptr);
}

qint64 BackOfficePeer::streamedBytes()
{
    QByteArray reply;
    // Here -1 marks a failed call, as 0 is a valid count.
    if (!control("GET", QStringLiteral("/streamed"), {}, &reply))
        return -1;
    return reply.toLongLong();
}

bool BackOfficePeer::keepOrders(const QJsonArray& add)
{
    // Always turns keeping on; an empty list does just that and adds no receipts.
    const QJsonObject told{{QStringLiteral("keep"), true}, {QStringLiteral("add"), add}};
    return control("POST", QStringLiteral("/orders"), QJsonDocument(told).toJson(QJsonDocument::Compact),
                   nullptr);
}

bool BackOfficePeer::holdProductOrders(const QJsonArray& orders)
{
    return control("POST", QStringLiteral("/productorders"),
                   QJsonDocument(QJsonObject{{QStringLiteral("add"), orders}}).toJson(QJsonDocument::Compact),
                   nullptr);
}

QJsonArray BackOfficePeer::productOrders()
{
    QByteArray reply;
    if (!control("GET", QStringLiteral("/productorders"), {}, &reply))
        return {};
    return QJsonDocument::fromJson(reply).array();
}

QJsonArray BackOfficePeer::orders()
{
    QByteArray reply;
    if (!control("GET", QStringLiteral("/orders"), {}, &reply))
        return {};
    return QJsonDocument::fromJson(reply).array();
}

bool BackOfficePeer::reset()
{
    return control("POST", QStringLiteral("/reset"), {}, nullptr);
}

bool BackOfficePeer::refuse()
{
    return control("POST", QStringLiteral("/refuse"), {}, nullptr);
}

bool BackOfficePeer::accept()
{
    return control("POST", QStringLiteral("/accept"), {}, nullptr);
}

// Opens a connection of its own for each call and returns true only for status 200. On false the
// reply is left untouched.
bool BackOfficePeer::control(const QByteArray& method, const QString& path, const QByteArray& body,
                             QByteArray* reply)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, controlPort_);
    if (!socket.waitForConnected(HangGuardMs))
        return false;
    socket.write(
        method + ' ' + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
        "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    QByteArray received;
    const QDeadlineTimer deadline(HangGuardMs);
    qsizetype headerEnd = -1;
    qsizetype contentLength = -1;
    while (!deadline.hasExpired()) {
        // The header is parsed once, when its end first shows up. If it ends at byte 40 and
        // announces 5 bytes, the answer is complete at 40 + 4 + 5 = 49 bytes, the 4 being the
        // blank line's characters.
        if (headerEnd < 0 && (headerEnd = received.indexOf("\r\n\r\n")) >= 0) {
            // In lower case, so that the length is found however the server writes the header's
            // name.
            const QByteArray head = received.left(headerEnd).toLower();
            const qsizetype at = head.indexOf("content-length:");
            contentLength =
                at < 0 ? 0 : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
        }
        if (headerEnd >= 0 && received.size() >= headerEnd + 4 + contentLength)
            break;
        // The lower bound keeps the timeout positive when the time has just run out. A connection
        // closed by the server also ends the loop, and what has arrived is judged below.
        if (!socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            break;
        received += socket.readAll();
    }
    if (headerEnd < 0 || !received.startsWith("HTTP/1.1 200"))
        return false;
    if (reply)
        *reply = received.mid(headerEnd + 4, contentLength);
    return true;
}

// Returns the first line with the prefix and drops those before it. Text after that line stays in
// pending_ for the next call, since several lines can arrive in one read.
bool BackOfficePeer::waitForLine(const QByteArray& prefix, int timeoutMs, QByteArray* found)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        qsizetype end;
        // Buffered lines are searched before the time and the process are checked, so a line
        // already read is found even if the child has ended since.
        while ((end = pending_.indexOf('\n')) >= 0) {
            const QByteArray line = pending_.left(end).trimmed();
            pending_.remove(0, end + 1);
            if (line.startsWith(prefix)) {
                if (found)
                    *found = line;
                return true;
            }
        }
        if (deadline.hasExpired() || process_.state() != QProcess::Running)
            return false;
        process_.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        pending_ += process_.readAllStandardOutput();
    }
}
