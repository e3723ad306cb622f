/*
 * Serves one HTTP request per connection on Qt's event loop. An accepted socket gathers bytes in
 * its own buffer until head and body are complete; then the request is judged, printed if it is an
 * event post, and answered after the delay. Mode and delay are shared by all connections and may
 * change while the server runs.
 */
#include "LogServer.h"

#include <cstdio>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

// Returns the first match, ignoring case, or an empty value. Lines were split at the line feed
// alone, so trimming also drops the carriage return: "Content-Length: 12\r" gives "12".
QByteArray headerValue(const QList<QByteArray>& headerLines, const QByteArray& name)
{
    for (const QByteArray& line : headerLines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

QByteArray response(int status, const QByteArray& reason, const QByteArray& body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
           "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

void printLine(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    // Output to a pipe is buffered in blocks; without the flush, the process waiting for this line
    // would not see it.
    std::fflush(stdout);
}

bool LogServer::listen(quint16 port)
{
    connect(&server_, &QTcpServer::newConnection, this, &LogServer::acceptConnection);
    return server_.listen(QHostAddress::LocalHost, port);
}

// Leaves *mode untouched when the text is unknown.
bool LogServer::parseMode(const QString& text, Mode* mode)
{
    if (text == QLatin1String("ok"))
        *mode = Mode::Ok;
    else if (text == QLatin1String("fail"))
        *mode = Mode::Fail;
    else if (text == QLatin1String("close"))
        *mode = Mode::Close;
    else
        return false;
    return true;
}

void LogServer::acceptConnection()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The buffers are keyed by address, and a later socket may get the same one; removing the
        // entry keeps it from inheriting old bytes.
        connect(socket, &QObject::destroyed, this, [this, socket] { buffers_.remove(socket); });
        // Closing is decided here, on accepting, before any byte of the request is read.
        if (mode_ == Mode::Close) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
    }
}

void LogServer::readRequest(QTcpSocket* socket)
{
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QByteArray head = buffer.left(headEnd);
    // A missing or unreadable length counts as 0, so such a request is complete at the end of its
    // head.
    const qsizetype length = headerValue(head.split('\n'), "Content-Length").toLongLong();
    // The 4 is the blank line's "\r\n\r\n": a head of 120 bytes with a length of 30 needs 154
    // bytes.
    if (buffer.size() < headEnd + 4 + length)
        return;
    const QByteArray body = buffer.mid(headEnd + 4, length);
    buffer.clear();
    // Whatever the client sends after its first request is no longer looked at.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    answer(socket, head, body);
}

void LogServer::answer(QTcpSocket* socket, const QByteArray& requestHead, const QByteArray& body)
{
    const QList<QByteArray> lines = requestHead.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    const QByteArray method = requestLine.value(0);
    const QUrl target(QString::fromLatin1(requestLine.value(1)));

    // Any other method or path keeps this 404 and is not recorded.
    int status = 404;
    QByteArray reason = "Not Found";
    QByteArray reply = "{}";
    if (method == "POST" && target.path() == QLatin1String("/api/events/raw")) {
        if (mode_ == Mode::Fail) {
            status = 500;
            reason = "Internal Server Error";
        } else {
            status = 201;
            reason = "Created";
            reply = R"({"MinimumLevelAccepted":null})";
        }
        QJsonObject record;
        record[QLatin1String("method")] = QString::fromLatin1(method);
        record[QLatin1String("path")] = target.path();
        record[QLatin1String("query")] = target.query(QUrl::FullyEncoded);
        record[QLatin1String("apiKey")] = QString::fromUtf8(headerValue(lines, "X-Seq-ApiKey"));
        record[QLatin1String("contentType")] = QString::fromUtf8(headerValue(lines, "Content-Type"));
        record[QLatin1String("status")] = status;
        record[QLatin1String("body")] = QString::fromUtf8(body);
        // Printed before the answer is even scheduled, so with a delay the record appears while
        // the client still waits.
        printLine("RECORD " + QJsonDocument(record).toJson(QJsonDocument::Compact));
    }

    const QByteArray bytes = response(status, reason, reply);
    // The socket is the timer's context: if the client hangs up and the socket is deleted first,
    // the answer is dropped instead of written to a dead object.
    QTimer::singleShot(delayMs_, socket, [socket, bytes] {
        socket->write(bytes);
        // Closes only after the pending bytes have been written.
        socket->disconnectFromHost();
    });
}

#include "moc_LogServer.cpp"
