#pragma once

#include <QObject>
#include <QThread>

class QTcpServer;
class QTcpSocket;

// The relay's sockets, living on the relay's own thread.
class TcpRelayWorker : public QObject
{
    Q_OBJECT

public:
    explicit TcpRelayWorker(quint16 targetPort);

public Q_SLOTS:
    quint16 listen(quint16 port);
    void closeAll();

private:
    void accept();
    void pipe(QTcpSocket* from, QTcpSocket* to);

    quint16 targetPort_;
    QTcpServer* server_ = nullptr;
};

// A TCP relay on loopback in front of a server's port, served on a thread of its own so that a client
// blocking on the test's thread is answered. stop() closes the port and drops every relayed link, as a server
// that went away; start() listens again on the same port, as the server back.
class TcpRelay
{
public:
    explicit TcpRelay(quint16 targetPort);
    ~TcpRelay();
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    // False when the port cannot be taken.
    bool start();
    void stop();
    quint16 port() const { return port_; }

private:
    QThread thread_;
    TcpRelayWorker* worker_;
    quint16 port_ = 0;
};
