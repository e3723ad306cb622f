#pragma once

#include <QHash>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// One line of the peer's protocol on standard output, flushed at once.
void printLine(const QByteArray& line);

// A log server on 127.0.0.1 that takes events posted to "/api/events/raw" and prints each request it took
// as one line "RECORD <json>" on standard output (method, path, query, apiKey, contentType, status, body).
// Faults: "ok" answers 201, "fail" answers 500, "close" closes every connection unanswered; a delay holds
// every answer back.
class LogServer final : public QObject
{
    Q_OBJECT

public:
    enum class Mode
    {
        Ok,
        Fail,
        Close
    };

    bool listen(quint16 port);
    quint16 port() const { return server_.serverPort(); }
    void setMode(Mode mode) { mode_ = mode; }
    void setDelayMs(int delayMs) { delayMs_ = delayMs; }

    static bool parseMode(const QString& text, Mode* mode);

private:
    void acceptConnection();
    void readRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& requestHead, const QByteArray& body);

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    Mode mode_ = Mode::Ok;
    int delayMs_ = 0;
};
