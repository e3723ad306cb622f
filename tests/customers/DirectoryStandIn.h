/*
 * Serves plain HTTP on a free loopback port: a test sets the reply, passes url() to the code under
 * test and then reads targets(). Data on a socket goes to answer(), which gathers it in pending_
 * until the headers are complete, logs the target and replies with body_ and status_ as they stand
 * at that moment. Qt signals drive it, so the thread's event loop must run for a request to be
 * answered.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// The phone-directory service on a loopback port: records the target of every GET and answers with the
// body and status it was told.
class DirectoryStandIn
{
public:
    DirectoryStandIn()
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/search").arg(server_.serverPort()); }
    quint16 port() const { return server_.serverPort(); }
    void setReply(const QByteArray& body, int status = 200)
    {
        body_ = body;
        status_ = status;
    }
    // The request targets ("/search?qry=..."), in order.
    QStringList targets() const { return targets_; }

private:
    void answer(QTcpSocket* socket)
    {
        QByteArray& request = pending_[socket];
        request += socket->readAll();
        // A request can arrive in pieces; until the blank line that ends the headers is there, the
        // bytes wait in pending_ for the next readyRead.
        if (!request.contains("\r\n\r\n"))
            return;
        // "GET /search?qry=x HTTP/1.1" splits at the spaces, so index 1 is the target; value()
        // gives an empty one if there is no space.
        targets_.append(QString::fromLatin1(request.split(' ').value(1)));
        pending_.remove(socket);
        socket->write("HTTP/1.1 " + QByteArray::number(status_) + " X\r\nContent-Type: text/x-vcard\r\n" +
                      "Content-Length: " + QByteArray::number(body_.size()) +
                      "\r\nConnection: close\r\n\r\n" + body_);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QByteArray body_;
    int status_ = 200;
    QStringList targets_;
    QHash<QTcpSocket*, QByteArray> pending_;
};
