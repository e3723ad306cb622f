/*
 * Binds a port on the local host to a shared BackOffice, in one of two roles. A service listener
 * passes each request on with its own name, which ends up in the record. A control listener reads
 * and changes the same BackOffice by fixed paths, and can close and reopen one other listener to
 * imitate a service that refuses connections.
 */
#include "BackOfficeListener.h"

#include "BackOffice.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QTcpServer>

BackOfficeListener::BackOfficeListener(BackOffice& backOffice, Role role, QString name)
    : backOffice_(backOffice)
    , role_(role)
    , name_(std::move(name))
{}

// Port 0 lets the system choose a free one. The port obtained is remembered, and a failed attempt
// leaves the earlier one in place, so that the listener can be opened again under the address its
// clients know.
quint16 BackOfficeListener::open(quint16 port)
{
    const quint16 opened = listen(QHostAddress::LocalHost, port);
    if (opened != 0)
        port_ = opened;
    return opened;
}

bool BackOfficeListener::isListening() const
{
    for (const QTcpServer* server : servers()) {
        if (server->isListening())
            return true;
    }
    return false;
}

// Stops accepting new connections; those already accepted are not ended by it. The remembered port
// stays for reopening.
void BackOfficeListener::close()
{
    for (QTcpServer* server : servers())
        server->close();
}

bool BackOfficeListener::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    if (role_ == Role::Service)
        backOffice_.handleService(request, std::move(responder), name_);
    else
        handleControl(request, responder);
    // Every request counts as handled, an unknown control path included, which gets its 404 from
    // handleControl.
    return true;
}

void BackOfficeListener::missingHandler(const QHttpServerRequest&, QTcpSocket*) {}

void BackOfficeListener::handleControl(const QHttpServerRequest& request, QHttpServerResponder& responder)
{
    const QString command = request.url().path();
    if (command == QLatin1String("/requests")) {
        responder.write(QJsonDocument(backOffice_.records()));
        return;
    }
    if (command == QLatin1String("/streamed")) {
        responder.write(QByteArray::number(backOffice_.streamedBytes()), "text/plain");
        return;
    }
    if (command == QLatin1String("/reset")) {
        backOffice_.reset();
        // A reset also undoes an earlier refusal, so the next test finds the service reachable on
        // its old port. The check keeps a listener that is still open from being opened twice.
        if (refusable_ && !refusable_->isListening())
            refusable_->open(refusable_->port_);
        responder.write(QHttpServerResponder::StatusCode::Ok);
        return;
    }
    if (command == QLatin1String("/reply")) {
        QString route;
        BackOffice::Reply reply;
        // A body that is not valid JSON becomes an empty object, which has no route and is
        // therefore answered with 400.
        if (!BackOffice::parseReply(QJsonDocument::fromJson(request.body()).object(), &route, &reply)) {
            responder.write(QHttpServerResponder::StatusCode::BadRequest);
            return;
        }
        backOffice_.setReply(route, reply);
        responder.write(QHttpServerResponder::StatusCode::Ok);
        return;
    }
    if (command == QLatin1String("/orders")) {
        if (request.method() == QHttpServerRequest::Method::Get) {
            responder.write(QJsonDocument(backOffice_.orders()));
            return;
        }
        // {"keep": true|false, "add": [orders]}
        const QJsonObject told = QJsonDocument::fromJson(request.body()).object();
        // Without "keep" the switch stays as it is, so receipts can be added without turning the
        // book on or off. A missing "add" gives an empty array and adds nothing.
        if (told.contains(QStringLiteral("keep")))
            backOffice_.keepOrders(told.value(QStringLiteral("keep")).toBool());
        backOffice_.addOrders(told.value(QStringLiteral("add")).toArray());
        responder.write(QHttpServerResponder::StatusCode::Ok);
        return;
    }
    if (command == QLatin1String("/productorders")) {
        if (request.method() == QHttpServerRequest::Method::Get) {
            responder.write(QJsonDocument(backOffice_.productOrders().orders()));
            return;
        }
        // {"add": [orders]}
        backOffice_.productOrders().add(
            QJsonDocument::fromJson(request.body()).object().value(QStringLiteral("add")).toArray());
        responder.write(QHttpServerResponder::StatusCode::Ok);
        return;
    }
    // Without a listener to refuse for, this path and "/accept" fall through to the 404 at the
    // end.
    if (command == QLatin1String("/refuse") && refusable_) {
        refusable_->close();
        responder.write(QHttpServerResponder::StatusCode::Ok);
        return;
    }
    if (command == QLatin1String("/accept") && refusable_) {
        if (!refusable_->isListening())
            refusable_->open(refusable_->port_);
        responder.write(QHttpServerResponder::StatusCode::Ok);
        return;
    }
    responder.write(QHttpServerResponder::StatusCode::NotFound);
}
