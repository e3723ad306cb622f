#pragma once

#include "PaymentServicePlay.h"

#include <functional>
#include <memory>

#include <QList>
#include <QMap>
#include <QMutex>
#include <QSsl>
#include <QString>
#include <QThread>

class QTcpServer;

// The stand-in payment service on 127.0.0.1, served from a thread of its own so that a test may block its
// main thread while it waits. It records every request, checks basic authentication, plays Vipps, Swish and
// Klarna (PaymentServicePlay) and can be told to answer one route otherwise: another status or body, later,
// not at all after the play has moved the money, or never.
class PaymentServicePeer
{
public:
    struct Tls
    {
        QString certificateFile;
        QString keyFile;
        QSsl::SslProtocol protocol = QSsl::SecureProtocols;
    };
    struct Request
    {
        QString method;
        QString target;                       // path and query as sent, without the leading "/"
        QMap<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
    };
    enum class Action
    {
        Answer, // the play's reply, or the told one
        Drop,   // the connection is closed without a reply
        Hang    // nothing is sent until the client gives up
    };
    struct Behaviour
    {
        QString route; // "vipps/v2/capturepayment"
        Action action = Action::Answer;
        bool play = true;     // the play handles the request (the money moves) before the reply is told
        int httpStatus = 200; // of the HTTP reply
        QByteArray body;      // instead of the play's reply, when not empty
        int delayMs = 0;
        int times = 1; // requests it applies to; -1 for all
    };

    PaymentServicePeer();
    ~PaymentServicePeer();
    PaymentServicePeer(const PaymentServicePeer&) = delete;
    PaymentServicePeer& operator=(const PaymentServicePeer&) = delete;

    bool start(const QString& user, const QString& password, const std::optional<Tls>& tls = std::nullopt);
    QString baseUrl() const;
    quint16 port() const { return port_; }

    QList<Request> requests() const;
    void tell(const Behaviour& behaviour);
    // Runs with the play under the lock: to set how the customers answer, or to look at the orders.
    void withPlay(const std::function<void(PaymentServicePlay&)>& use);

private:
    class Server;
    friend class Server;
    std::optional<Behaviour> takeBehaviour(const QString& route);
    void record(const Request& request);

    QThread thread_;
    Server* server_ = nullptr;
    quint16 port_ = 0;
    bool tls_ = false;
    QString user_;
    QString password_;
    mutable QMutex mutex_;
    QList<Request> requests_;
    QList<Behaviour> behaviours_;
    PaymentServicePlay play_;
};
