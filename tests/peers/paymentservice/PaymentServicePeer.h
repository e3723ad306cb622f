#pragma once

#include "PaymentServicePlay.h"

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QMap>
#include <QMutex>
#include <QSsl>
#include <QString>
#include <QThread>
#include <QWaitCondition>

class QTcpServer;

// The stand-in payment service on 127.0.0.1, served from a thread of its own so that a test may block its
// main thread while it waits. It records every request, checks basic authentication, plays Vipps, Swish and
// Klarna (PaymentServicePlay) and can be told to answer one route otherwise, after the play has moved the
// money or without it: another status or body, later, not at all, spoiled or endless. It records how each
// reply ended, so that a test can tell a reply the till read from one it cut.
class PaymentServicePeer
{
public:
    struct Tls
    {
        QString certificateFile;
        QString keyFile;
        QSsl::SslProtocol protocol = QSsl::SecureProtocols;
    };
    // How the reply to a request ended.
    enum class Ending
    {
        Open,      // not yet
        Sent,      // written whole, then the connection closed
        CutByTill, // the till closed the connection before the reply was whole (or before any)
        RanOut,    // the peer stopped an endless reply at its bound and closed
        Dropped    // the peer closed without a reply (Action::Drop)
    };
    struct Request
    {
        QString method;
        QString target;                       // path and query as sent, without the leading "/"
        QMap<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
        Ending ending = Ending::Open; // as it stood when the list was taken
    };
    enum class Action
    {
        Answer,   // the play's reply, or the told one
        Drop,     // the connection is closed without a reply
        Hang,     // nothing is sent until the client gives up
        Empty,    // 200 with an empty body
        NotJson,  // 200 with a body that is no JSON
        NotHttp,  // a status line without a status number ("HTTP/1.1 OK"), then the reply
        Redirect, // "302 Found" with the play's envelope, or {"statusCode":200} without the play
        Trickle,  // the reply, its body padded with blanks to 1000 bytes, one byte every intervalMs
        Late,     // nothing is sent; the play runs when the till closes, before any later request is answered
        Twice,    // the reply written twice on the connection
        Huge,     // declares a body of 300 MiB and sends it until the till closes, at most limitBytes
        Flood     // a body of no declared length, sent until the till closes, at most limitBytes
    };
    struct Behaviour
    {
        QString route; // "vipps/v2/capturepayment"
        Action action = Action::Answer;
        bool play = true;      // the play handles the request (the money moves) before the reply is told
        int httpStatus = 200;  // of the HTTP reply
        QByteArray body;       // instead of the play's reply, when not empty
        int delayMs = 0;       // before the reply starts
        int times = 1;         // requests it applies to; -1 for all
        QByteArray statusLine; // instead of "HTTP/1.1 <status> <reason>", when not empty
        int intervalMs = 100;  // Trickle: between two bytes
        qint64 limitBytes = 16 << 20; // Huge, Flood: the most that is sent before the peer gives up
    };

    PaymentServicePeer();
    ~PaymentServicePeer();
    PaymentServicePeer(const PaymentServicePeer&) = delete;
    PaymentServicePeer& operator=(const PaymentServicePeer&) = delete;

    bool start(const QString& user, const QString& password, const std::optional<Tls>& tls = std::nullopt);
    QString baseUrl() const;
    quint16 port() const { return port_; }

    QList<Request> requests() const;
    // Waits until that many requests have come, or the guard has passed; false then.
    bool waitForRequests(qsizetype count, int guardMs = 120000) const;
    // Waits until the reply to request number index (of requests()) has ended; Open if the guard passed.
    Ending waitForEnding(qsizetype index, int guardMs = 120000) const;
    void tell(const Behaviour& behaviour);
    // Runs with the play under the lock: to set how the customers answer, or to look at the orders.
    void withPlay(const std::function<void(PaymentServicePlay&)>& use);

private:
    class Server;
    friend class Server;
    struct LatePlay
    {
        qsizetype index = 0;
        QString method;
        QString path;
        QUrlQuery query;
        QByteArray body;
    };
    std::optional<Behaviour> takeBehaviour(const QString& route);
    qsizetype record(const Request& request);
    void end(qsizetype index, Ending ending);
    void holdLate(const LatePlay& late);
    // Runs the play of every held late request, or of the one with that index.
    void playLate(std::optional<qsizetype> index = std::nullopt);

    QThread thread_;
    Server* server_ = nullptr;
    quint16 port_ = 0;
    bool tls_ = false;
    QString user_;
    QString password_;
    mutable QMutex mutex_;
    mutable QWaitCondition changed_;
    QList<Request> requests_;
    QList<LatePlay> late_;
    QList<Behaviour> behaviours_;
    PaymentServicePlay play_;
};
