/*
 * Serves HTTPS on a free loopback port with a certificate issued in a temporary folder at
 * construction. A test checks ready(), gives the client roots() so that it accepts the
 * certificate, sets the reply and later reads heads() and bodies(), where the same index means the
 * same request. Data on a socket goes to answer(), which collects it in pending_ until headers and
 * body are both complete. The thread's event loop must run for the handshake and the answers.
 */
#pragma once

#include "peers/backoffice/TestCertificateAuthority.h"

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStringList>
#include <QTemporaryDir>

// A loyalty or coupon service on a loopback port over HTTPS, with a certificate of a CA made for the run:
// records the head and body of every request and answers with the status and body it was told.
class LoyaltyStandIn
{
public:
    LoyaltyStandIn()
        : authority_(folder_.path())
    {
        // issue() runs only if the CA could be made. A failure is kept for ready(), as a
        // constructor has no result to return.
        ready_ = authority_.create() &&
                 authority_.issue(QStringLiteral("loyalty"), QStringLiteral("IP:127.0.0.1"));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // The files read here are those issue() made, so this has to come after it. The key is
        // parsed as an elliptic-curve key, which the authority's key must be.
        tls.setLocalCertificate(QSslCertificate(read(authority_.certificateFile(QStringLiteral("loyalty")))));
        tls.setPrivateKey(QSslKey(read(authority_.keyFile(QStringLiteral("loyalty"))), QSsl::Ec));
        // This end asks the client for no certificate; whether the client checks this server's
        // certificate is the client's own setting.
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        server_.setSslConfiguration(tls);
        server_.listen(QHostAddress::LocalHost);
        // QSslServer queues a socket once its TLS handshake is done, and this signal tells of the
        // queue; newConnection can come before there is anything to fetch.
        QObject::connect(&server_, &QSslServer::pendingConnectionAvailable, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }

    bool ready() const { return ready_ && server_.isListening(); }
    QString error() const { return authority_.error(); }
    QString url() const { return base() + QStringLiteral("/api.php"); }
    QString base() const { return QStringLiteral("https://127.0.0.1:%1").arg(server_.serverPort()); }
    // The CA the stand-in's certificate is signed by.
    QList<QSslCertificate> roots() const { return QSslCertificate::fromPath(authority_.caCertificateFile()); }
    void setReply(const QByteArray& body, int status = 200)
    {
        body_ = body;
        status_ = status;
    }
    // The request bodies, in order.
    QList<QByteArray> bodies() const { return bodies_; }
    // The request lines and headers, in order.
    QList<QByteArray> heads() const { return heads_; }

private:
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    void answer(QTcpSocket* socket)
    {
        QByteArray& request = pending_[socket];
        request += socket->readAll();
        const qsizetype headerEnd = request.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        qsizetype length = 0;
        // Splitting at '\n' leaves a '\r' on the line, which trimmed() takes off: "Content-Length:
        // 42\r" loses its 15 characters of name and colon and gives 42. Without the header the
        // length stays 0 and the body is taken as empty.
        for (const QByteArray& line : request.left(headerEnd).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        // The 4 is the "\r\n\r\n" itself. With headerEnd 100 and length 20 the request is complete
        // at 124 bytes; before that it waits for more data.
        if (request.size() < headerEnd + 4 + length)
            return;
        heads_.append(request.left(headerEnd));
        bodies_.append(request.mid(headerEnd + 4, length));
        // request refers into pending_, so it must not be used after this line.
        pending_.remove(socket);
        socket->write("HTTP/1.1 " + QByteArray::number(status_) + " X\r\nContent-Type: text/xml\r\n" +
                      "Content-Length: " + QByteArray::number(body_.size()) +
                      "\r\nConnection: close\r\n\r\n" + body_);
        socket->disconnectFromHost();
    }

    // Declared before authority_, which is built from its path; being destroyed later, the folder
    // also outlasts the authority.
    QTemporaryDir folder_;
    TestCertificateAuthority authority_;
    bool ready_ = false;
    QSslServer server_;
    QByteArray body_;
    int status_ = 200;
    QList<QByteArray> bodies_;
    QList<QByteArray> heads_;
    QHash<QTcpSocket*, QByteArray> pending_;
};
