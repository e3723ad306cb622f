/*
 * Plays a terminal on a local socket. SimulatorServer reads the till's lines in a thread of its
 * own, while TerminalSimulator holds the scripted reactions and the records that tests read. A
 * call is recorded, its reaction looked up, and the result and steps are sent back. Scripts and
 * records are shared under mutex_; the socket belongs to the server's thread, which tests reach
 * through blocking queued calls. push() and dropClient() must therefore not be called from that
 * thread, where they would deadlock.
 */
#include "TerminalSimulator.h"

#include "devices/terminals/TerminalLine.h"

#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <utility>

class SimulatorServer : public QObject
{
public:
    explicit SimulatorServer(TerminalSimulator& owner)
        : owner_(owner)
    {
        connect(server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection()) {
                // The newest connection receives everything that is sent from now on.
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

    // Delays add up from step to step: 0, 100 and 50 play at once, after 100 ms and after 150 ms.
    // Steps due at once are sent before this returns.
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
        // Aborting discards what is still unsent, unlike the "drop" step, which lets it out first.
        if (client_)
            client_->abort();
    }

private:
    void read(QTcpSocket* socket)
    {
        // An incomplete line stays in the socket until the rest arrives.
        while (socket->canReadLine()) {
            const QStringList line = TerminalLine::decode(socket->readLine());
            // The number belongs to the next call and is not recorded as a line of its own.
            if (line.value(0) == QLatin1String("seq")) {
                callNumber_ = line.value(1);
                continue;
            }
            // Recorded before anything is answered, so a test finds the call once the till has its
            // result. A "set" line ends here without an answer.
            owner_.record(line);
            if (line.value(0) != QLatin1String("call"))
                continue;
            // This may use up a one-time reaction, so it must run exactly once per call.
            const TerminalSimulator::Reaction reaction = owner_.reactionTo(line.value(1));
            QStringList result{QStringLiteral("ret"), QString::number(reaction.result)};
            if (owner_.echoesCallNumbers() && !callNumber_.isEmpty())
                result.append(callNumber_);
            callNumber_.clear();
            // The answer of the call before, held until now.
            if (!heldResult_.isEmpty())
                send(std::exchange(heldResult_, {}));
            for (const TerminalSimulator::Step& step : reaction.steps) {
                // Values a method sets at once are there when it returns.
                if (step.delayMs != 0 || step.line.value(0) != QLatin1String("prop"))
                    break;
                send(step.line);
            }
            // The held result goes out at the start of the next call, before that call's own
            // lines; without a next call it is never sent. The remaining steps play regardless.
            if (reaction.resultDuringNextCall)
                heldResult_ = result;
            else
                send(result);
            QList<TerminalSimulator::Step> rest = reaction.steps;
            // Skips the steps already sent ahead of the result. The condition must match the loop
            // above, or a step would be sent twice or lost.
            while (!rest.isEmpty() && rest.first().delayMs == 0 &&
                   rest.first().line.value(0) == QLatin1String("prop"))
                rest.removeFirst();
            play(rest);
        }
    }

    void send(const QStringList& line)
    {
        // A charge is booked with the owner and not sent, so money can be taken even after the
        // connection is gone.
        if (line.value(0) == QLatin1String("charge"))
            owner_.recordCharge(line.value(1).toLongLong());
        else if (line.value(0) == QLatin1String("drop") && client_)
            // What was sent before still reaches the till.
            client_->disconnectFromHost();
        else if (client_)
            client_->write(TerminalLine::encode(line));
    }

    TerminalSimulator& owner_;
    // As a child, the server moves to the other thread together with this object and is deleted
    // with it.
    QTcpServer* server_ = new QTcpServer(this);
    QPointer<QTcpSocket> client_;
    QString callNumber_;     // announced for the next call
    QStringList heldResult_; // a result sent during the next call
};

TerminalSimulator::Step TerminalSimulator::prop(const QString& name, const QString& value, int delayMs)
{
    return {{QStringLiteral("prop"), name, value}, delayMs};
}

TerminalSimulator::Step TerminalSimulator::event(const QString& name, const QStringList& args, int delayMs)
{
    return {QStringList{QStringLiteral("event"), name} + args, delayMs};
}

TerminalSimulator::Step TerminalSimulator::charge(qint64 ore, int delayMs)
{
    return {{QStringLiteral("charge"), QString::number(ore)}, delayMs};
}

TerminalSimulator::Step TerminalSimulator::drop(int delayMs)
{
    return {{QStringLiteral("drop")}, delayMs};
}

TerminalSimulator::TerminalSimulator()
{
    // Defaults that let a till open and close without a script; a test replaces them with on().
    on(QStringLiteral("Open"), {1, {prop(QStringLiteral("Active"), QStringLiteral("1"))}});
    on(QStringLiteral("Close"), {1, {prop(QStringLiteral("Active"), QStringLiteral("0"))}});
    thread_.start();
    server_ = new SimulatorServer(*this);
    // Listening starts in the server's own thread, where its sockets then live. The call blocks,
    // so port_ is set when the constructor returns.
    server_->moveToThread(&thread_);
    QMetaObject::invokeMethod(
        server_, [this] { port_ = server_->listen(); }, Qt::BlockingQueuedConnection);
}

TerminalSimulator::~TerminalSimulator()
{
    // Sockets and timers must be deleted in their own thread, so this has to finish while that
    // thread's event loop still runs.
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

// One-time reactions queue up per method and are used before the one set by on().
void TerminalSimulator::once(const QString& method, Reaction reaction)
{
    QMutexLocker lock(&mutex_);
    once_[method].append(std::move(reaction));
}

void TerminalSimulator::setEchoCallNumbers(bool echo)
{
    QMutexLocker lock(&mutex_);
    echoCallNumbers_ = echo;
}

bool TerminalSimulator::echoesCallNumbers() const
{
    QMutexLocker lock(&mutex_);
    return echoCallNumbers_;
}

QList<qint64> TerminalSimulator::charges() const
{
    QMutexLocker lock(&mutex_);
    return charges_;
}

qint64 TerminalSimulator::charged() const
{
    qint64 sum = 0;
    // charges() takes the lock itself and returns a copy, so the sum needs no lock.
    for (const qint64 ore : charges())
        sum += ore;
    return sum;
}

void TerminalSimulator::recordCharge(qint64 ore)
{
    QMutexLocker lock(&mutex_);
    charges_.append(ore);
}

void TerminalSimulator::push(const QList<Step>& steps)
{
    // When this returns, the steps without delay have been handled and the others have their
    // timers.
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

TerminalSimulator::Reaction TerminalSimulator::reactionTo(const QString& method)
{
    QMutexLocker lock(&mutex_);
    // With two one-time reactions queued, the third call gets the standing one. A method with
    // neither returns 0 and has no steps.
    if (QList<Reaction>& next = once_[method]; !next.isEmpty())
        return next.takeFirst();
    return reactions_.value(method, Reaction{0, {}});
}

void TerminalSimulator::record(const QStringList& line)
{
    QMutexLocker lock(&mutex_);
    // The leading word is dropped, so an entry starts with the method name, which callsOf()
    // compares. Other kinds of line are ignored.
    if (line.value(0) == QLatin1String("call"))
        calls_.append(line.mid(1));
    else if (line.value(0) == QLatin1String("set"))
        writes_.append(line.mid(1));
}
