/*
 * Exchanges zero-terminated messages with the component over TCP. A call connects if needed,
 * sends, and waits in a local event loop until the answer is complete, the line drops or time runs
 * out. The socket is kept for later calls and dropped when no full answer came.
 */
#include "returns/taxfree/I1Com.h"

#include "frame/Exception.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

namespace {

// The component may show its own dialog before it answers; the clerk has this long.
constexpr int answerTimeoutMs = 10 * 60 * 1000;

QString failed(const QString& why)
{
    return QStringLiteral("Global Blue-komponenten svarer ikke (%1)").arg(why);
}

} // namespace

TI1COM::TI1COM(QString host)
    : host_(std::move(host))
{}

// Defined here because the socket's type is only declared in the header, and deleting it needs the
// full type.
TI1COM::~TI1COM() = default;

void TI1COM::connectOnce()
{
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState)
        return;
    // "localhost:5000" gives the host localhost and port 5000; a missing or unreadable port
    // becomes 0 and raises.
    const QString host = host_.section(QLatin1Char(':'), 0, 0).trimmed();
    const quint16 port = quint16(host_.section(QLatin1Char(':'), 1, 1).toUInt());
    if (host.isEmpty() || port == 0)
        throw Exception(QStringLiteral("Global Blue-komponenten er ikke satt opp (\"TaxFree\"/\"I1Host\")"));
    socket_ = std::make_unique<QTcpSocket>();
    QEventLoop loop;
    QObject::connect(socket_.get(), &QTcpSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(socket_.get(), &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(6000, &loop, &QEventLoop::quit);
    socket_->connectToHost(host, port);
    loop.exec();
    // Connected, error and timeout all end the same loop, so the state tells which it was. The
    // error text is fetched before the socket is destroyed.
    if (socket_->state() != QAbstractSocket::ConnectedState) {
        const QString why = socket_->errorString();
        socket_.reset();
        throw Exception(failed(why));
    }
}

QString TI1COM::call(const char* method, const QString& xmlString)
{
    connectOnce();
    socket_->write(QByteArray(method) + '\n' + xmlString.toUtf8() + '\0');
    QByteArray reply;
    QEventLoop loop;
    // An answer may arrive in several pieces; they are gathered until the zero byte shows up.
    QObject::connect(socket_.get(), &QTcpSocket::readyRead, &loop, [&] {
        reply += socket_->readAll();
        if (reply.contains('\0'))
            loop.quit();
    });
    QObject::connect(socket_.get(), &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(answerTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    // Dropping the socket also keeps a late answer from being read as the reply to the next call.
    if (!reply.contains('\0')) {
        socket_.reset();
        throw Exception(failed(QStringLiteral("forbindelsen ble brutt")));
    }
    reply.truncate(reply.indexOf('\0'));
    // The component's own failure comes back as "E" and its text, an answer as "O" and the reply.
    const QString text = QString::fromUtf8(reply.mid(1));
    if (!reply.startsWith('O'))
        throw Exception(QStringLiteral("Feil i Global Blue-komponenten (%1)").arg(text));
    return text;
}
