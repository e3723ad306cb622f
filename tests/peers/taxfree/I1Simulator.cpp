/*
 * Answers calls on a local socket with scripted replies. A request is the method name, a newline
 * and the text, ended by a zero byte; a reply starts with O for a result or E for a failure and
 * ends the same way. Replies are kept per method until replaced, and the work is driven by
 * signals, so an event loop must run for calls to be answered.
 */
#include "I1Simulator.h"

#include <QFile>
#include <QTcpSocket>

I1Simulator::I1Simulator()
{
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection())
            serve(socket);
    });
}

void I1Simulator::answer(const QString& method, const QString& replyXml)
{
    replies_[method] = "O" + replyXml.toUtf8();
}

void I1Simulator::fail(const QString& method, const QString& text)
{
    replies_[method] = "E" + text.toUtf8();
}

void I1Simulator::writesPrintFile(const QString& fileName, const QByteArray& text)
{
    printFile_ = fileName;
    printText_ = text;
}

void I1Simulator::serve(QTcpSocket* socket)
{
    // One buffer per connection, since a request may arrive in several pieces; it is freed on
    // disconnect.
    auto* received = new QByteArray;
    connect(socket, &QTcpSocket::disconnected, socket, [socket, received] {
        delete received;
        socket->deleteLater();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
        *received += socket->readAll();
        qsizetype end;
        while ((end = received->indexOf('\0')) >= 0) {
            const QByteArray frame = received->left(end);
            received->remove(0, end + 1);
            const QString method = QString::fromUtf8(frame.left(frame.indexOf('\n')));
            // Recorded before the reply is written, so a caller that has its answer finds its call
            // here.
            calls.append({method, QString::fromUtf8(frame.mid(frame.indexOf('\n') + 1))});
            // The file is closed before the reply goes out, so it is complete when the caller
            // reads on.
            if (!printFile_.isEmpty() && method != QLatin1String("VoidCheque")) {
                QFile print(printFile_);
                if (print.open(QIODevice::WriteOnly))
                    print.write(printText_);
            }
            socket->write(replies_.value(method, "E" + method.toUtf8() + " er ikke satt opp") + '\0');
        }
    });
}

QString I1Reply(const QString& response, const QString& code, const QString& message, const QString& docId)
{
    QString body = QStringLiteral("<ResponseCode>%1</ResponseCode><ResponseMessage>%2</ResponseMessage>")
                       .arg(code, message);
    // An empty id that is not null still gives a DocID element.
    if (!docId.isNull())
        body += QStringLiteral("<DocID>%1</DocID>").arg(docId);
    return QStringLiteral("<?xml version=\"1.0\"?><Reply><Message><%1>%2</%1></Message></Reply>")
        .arg(response, body);
}
