#pragma once

#include <QAbstractHttpServer>
#include <QString>

class BackOffice;

// One port of the stand-in: the service itself (plain or TLS) or the control port, on which tests read
// the recorded requests and the bytes streamed, and tell the service how to answer.
class BackOfficeListener final : public QAbstractHttpServer
{
public:
    enum class Role
    {
        Service,
        Control
    };

    BackOfficeListener(BackOffice& backOffice, Role role, QString name);

    // Listens on 127.0.0.1; the port, 0 when listening failed.
    quint16 open(quint16 port = 0);
    bool isListening() const;

    // Control only: the service listener that /refuse closes and /accept opens again.
    void setRefusable(BackOfficeListener* service) { refusable_ = service; }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void handleControl(const QHttpServerRequest& request, QHttpServerResponder& responder);
    void close();

    BackOffice& backOffice_;
    const Role role_;
    const QString name_;
    quint16 port_ = 0;
    BackOfficeListener* refusable_ = nullptr;
};
