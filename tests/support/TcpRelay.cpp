/*
 * Forwards bytes both ways between loopback clients and the target port. TcpRelay is used from the
 * caller's thread while the worker and its sockets live on thread_, so start() and stop() reach it
 * by blocking queued calls and return once the worker is done. Each accepted client gets an
 * upstream socket and two pipes, one for each direction.
 */
#include "support/TcpRelay.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

TcpRelayWorker::TcpRelayWorker(quint16 targetPort)
    : targetPort_(targetPort)
{}

quint16 TcpRelayWorker::listen(quint16 port)
{
    if (!server_) {
        server_ = new QTcpServer(this);
        connect(server_, &QTcpServer::newConnection, this, &TcpRelayWorker::accept);
    }
    // Port 0 lets the system choose; start() keeps the result, so a later start asks for that same
    // port. While already listening, the current port is returned.
    if (!server_->isListening() && !server_->listen(QHostAddress::LocalHost, port))
        return 0;
    return server_->serverPort();
}

void TcpRelayWorker::closeAll()
{
    if (server_)
        server_->close();
    for (QTcpSocket* socket : findChildren<QTcpSocket*>()) {
        // The pipe handlers are cut first, or abort() would run them and write to the partner
        // socket.
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    }
}

void TcpRelayWorker::accept()
{
    while (QTcpSocket* client = server_->nextPendingConnection()) {
        client->setParent(this);
        auto* upstream = new QTcpSocket(this);
        pipe(client, upstream);
        pipe(upstream, client);
        // What the client sends before the server answers waits in the socket's buffer.
        upstream->connectToHost(QHostAddress::LocalHost, targetPort_);
    }
}

void TcpRelayWorker::pipe(QTcpSocket* from, QTcpSocket* to)
{
    connect(from, &QTcpSocket::readyRead, to, [from, to] { to->write(from->readAll()); });
    connect(from, &QTcpSocket::disconnected, to, [from, to] {
        // Bytes that came just before the close are passed on first; disconnectFromHost() waits
        // until they are written.
        to->write(from->readAll());
        to->disconnectFromHost();
        from->deleteLater();
    });
    connect(from, &QTcpSocket::errorOccurred, to, [to] { to->disconnectFromHost(); });
}

TcpRelay::TcpRelay(quint16 targetPort)
    : worker_(new TcpRelayWorker(targetPort))
{
    worker_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

TcpRelay::~TcpRelay()
{
    // Must come before quit(): the blocking call needs the thread's event loop to answer it.
    stop();
    thread_.quit();
    thread_.wait();
}

bool TcpRelay::start()
{
    quint16 port = 0;
    QMetaObject::invokeMethod(worker_, "listen", Qt::BlockingQueuedConnection, Q_RETURN_ARG(quint16, port),
                              Q_ARG(quint16, port_));
    if (port == 0)
        return false;
    port_ = port;
    return true;
}

void TcpRelay::stop()
{
    QMetaObject::invokeMethod(worker_, &TcpRelayWorker::closeAll, Qt::BlockingQueuedConnection);
}
