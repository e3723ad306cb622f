#include "TerminalSimulator.h"

#include "devices/terminals/TerminalLine.h"

#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

class SimulatorServer : public QObject
{
public:
    explicit SimulatorServer(TerminalSimulator& owner)
        : owner_(owner)
    {
        connect(server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection()) {
                client_ = socket;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }

    quint16 listen()
    {
        server_->listen(QHostAddress::LocalHost);
        return server_->serverPort();
    }

    void play(const QList<TerminalSimulator::Step>& steps)
    {
        int at = 0;
        for (const TerminalSimulator::Step& step : steps) {
            at += step.delayMs;
            if (at == 0)
                send(step.line);
            else
                QTimer::singleShot(at, this, [this, line = step.line] { send(line); });
        }
    }

    void dropClient()
    {
        if (client_)
            client_->abort();
    }

private:
    void read(QTcpSocket* socket)
    {
        while (socket->canReadLine()) {
            const QStringList line = TerminalLine::decode(socket->readLine());
            owner_.record(line);
            if (line.value(0) != QLatin1String("call"))
                continue;
            const TerminalSimulator::Reaction reaction = owner_.reactionTo(line.value(1));
            for (const TerminalSimulator::Step& step : reaction.steps) {
                // Values a method sets at once are there when it returns.
                if (step.delayMs != 0 || step.line.value(0) != QLatin1String("prop"))
                    break;
                send(step.line);
            }
            send({QStringLiteral("ret"), QString::number(reaction.result)});
            QList<TerminalSimulator::Step> rest = reaction.steps;
            while (!rest.isEmpty() && rest.first().delayMs == 0 &&
                   rest.first().line.value(0) == QLatin1String("prop"))
                rest.removeFirst();
            play(rest);
        }
    }

    void send(const QStringList& line)
    {
        if (client_)
            client_->write(TerminalLine::encode(line));
    }

    TerminalSimulator& owner_;
    QTcpServer* server_ = new QTcpServer(this);
    QPointer<QTcpSocket> client_;
};

TerminalSimulator::Step TerminalSimulator::prop(const QString& name, const QString& value, int delayMs)
{
    return {{QStringLiteral("prop"), name, value}, delayMs};
}

TerminalSimulator::Step TerminalSimulator::event(const QString& name, const QStringList& args, int delayMs)
{
    return {QStringList{QStringLiteral("event"), name} + args, delayMs};
}

TerminalSimulator::TerminalSimulator()
{
    on(QStringLiteral("Open"), {1, {prop(QStringLiteral("Active"), QStringLiteral("1"))}});
    on(QStringLiteral("Close"), {1, {prop(QStringLiteral("Active"), QStringLiteral("0"))}});
    thread_.start();
    server_ = new SimulatorServer(*this);
    server_->moveToThread(&thread_);
    QMetaObject::invokeMethod(
        server_, [this] { port_ = server_->listen(); }, Qt::BlockingQueuedConnection);
}

TerminalSimulator::~TerminalSimulator()
{
    QMetaObject::invokeMethod(
        server_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void TerminalSimulator::on(const QString& method, Reaction reaction)
{
    QMutexLocker lock(&mutex_);
    reactions_.insert(method, std::move(reaction));
}

void TerminalSimulator::push(const QList<Step>& steps)
{
    QMetaObject::invokeMethod(
        server_, [this, steps] { server_->play(steps); }, Qt::BlockingQueuedConnection);
}

void TerminalSimulator::dropClient()
{
    QMetaObject::invokeMethod(
        server_, [this] { server_->dropClient(); }, Qt::BlockingQueuedConnection);
}

QList<QStringList> TerminalSimulator::calls() const
{
    QMutexLocker lock(&mutex_);
    return calls_;
}

QList<QStringList> TerminalSimulator::callsOf(const QString& method) const
{
    QList<QStringList> found;
    for (const QStringList& call : calls())
        if (call.value(0) == method)
            found.append(call);
    return found;
}

QList<QStringList> TerminalSimulator::writes() const
{
    QMutexLocker lock(&mutex_);
    return writes_;
}

TerminalSimulator::Reaction TerminalSimulator::reactionTo(const QString& method) const
{
    QMutexLocker lock(&mutex_);
    return reactions_.value(method, Reaction{0, {}});
}

void TerminalSimulator::record(const QStringList& line)
{
    QMutexLocker lock(&mutex_);
    if (line.value(0) == QLatin1String("call"))
        calls_.append(line.mid(1));
    else if (line.value(0) == QLatin1String("set"))
        writes_.append(line.mid(1));
}
