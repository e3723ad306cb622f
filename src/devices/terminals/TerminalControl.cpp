/*
 * Carries method calls, property values and events over one TCP socket as lines of fields.
 * answer() blocks while it reads lines itself; a "ret" line ends the call, while properties and
 * events that arrive meanwhile are stored or queued in pending_. Once no call is under way,
 * deliverPending() works through that queue in arrival order from the event loop. inCall_ decides
 * who reads the socket and holds events back until the call is over.
 */
#include "devices/terminals/TerminalControl.h"

#include "devices/terminals/TerminalLine.h"
#include "frame/log/Logger.h"

#include <QDeadlineTimer>
#include <QTimer>

TerminalControl::TerminalControl(QString host, quint16 port, QObject* parent)
    : QObject(parent)
    , host_(std::move(host))
    , port_(port)
{
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        // waitForReadyRead() emits this signal during a call as well; answer() then does the
        // reading itself.
        if (!inCall_)
            readLines();
    });
    connect(&socket_, &QTcpSocket::disconnected, this, [this] {
        // The till dropped the line itself after a call without an answer; no operation ended.
        if (reopening_)
            return;
        properties_.insert(QStringLiteral("Active"), QStringLiteral("0"));
        // Whoever waits for the terminal's result hears that none will come.
        pending_.append({QStringLiteral("event"), QStringLiteral("ConnectionLost")});
        if (!inCall_)
            QTimer::singleShot(0, this, &TerminalControl::deliverPending);
    });
}

TerminalControl::~TerminalControl()
{
    // The socket outlives the other members and says goodbye as it closes; no handler may hear it.
    socket_.disconnect(this);
    socket_.abort();
}

bool TerminalControl::ensureConnected()
{
    if (socket_.state() == QAbstractSocket::ConnectedState)
        return true;
    // Clears an attempt or a closing connection left on the socket, as connectToHost() needs an
    // unconnected one. The wait then blocks for at most the call timeout.
    socket_.abort();
    socket_.connectToHost(host_, port_);
    return socket_.waitForConnected(callTimeout_);
}

std::optional<int> TerminalControl::answer(const QString& method, const QStringList& args)
{
    if (!ensureConnected())
        return std::nullopt;
    inCall_ = true;
    reply_.reset();
    method_ = method;
    // For the seventh call the fields are "seq", "7", then "call", the method and its arguments. A
    // gateway that knows numbers answers "ret", the result, "7".
    socket_.write(TerminalLine::encode({QStringLiteral("seq"), QString::number(++callNumber_)}));
    socket_.write(TerminalLine::encode(QStringList{QStringLiteral("call"), method} + args));
    socket_.flush();
    const QDeadlineTimer deadline(callTimeout_);
    while (!reply_ && socket_.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        // A complete line may already be buffered, and waiting for new data would then use up the
        // timeout for nothing.
        if (!socket_.canReadLine() && !socket_.waitForReadyRead(int(deadline.remainingTime())))
            break;
        readLines();
    }
    inCall_ = false;
    if (!reply_ && socket_.state() == QAbstractSocket::ConnectedState) {
        Logger().LogWarning(
            QStringLiteral("The terminal gateway did not answer {Method} in time; the line is "
                           "opened again"),
            {TLogValue(method)});
        // What is still to come on this line belongs to the call given up, not to the next one.
        reopening_ = true;
        // abort() emits disconnected at once, which is why reopening_ is set around it. The next
        // call or setProperty() connects again.
        socket_.abort();
        reopening_ = false;
    }
    if (!pending_.isEmpty())
        QTimer::singleShot(0, this, &TerminalControl::deliverPending);
    // Lines behind the result had their readyRead during the call, so no further signal is certain
    // to come for them.
    if (socket_.bytesAvailable() > 0)
        QTimer::singleShot(0, this, &TerminalControl::readLines);
    bool isNumber = false;
    const int result = reply_.value_or(QString()).trimmed().toInt(&isNumber);
    // A garbled answer is no answer.
    return isNumber ? std::optional<int>(result) : std::nullopt;
}

int TerminalControl::intProperty(const QString& name) const
{
    bool ok = false;
    const int value = property(name).toInt(&ok);
    return ok ? value : 0;
}

void TerminalControl::setProperty(const QString& name, const QString& value)
{
    // Stored before sending, so property() returns the new value even when the line is down. No
    // answer is awaited.
    properties_.insert(name, value);
    if (ensureConnected())
        socket_.write(TerminalLine::encode({QStringLiteral("set"), name, value}));
}

TerminalControlEvents* TerminalControl::setEventSink(TerminalControlEvents* sink)
{
    TerminalControlEvents* before = sink_;
    sink_ = sink;
    return before;
}

void TerminalControl::readLines()
{
    while (socket_.canReadLine()) {
        handle(TerminalLine::decode(socket_.readLine()));
        // Stops at the result; what follows it stays in the socket until the call has ended.
        if (inCall_ && reply_)
            return;
    }
}

void TerminalControl::handle(const QStringList& fields)
{
    // With event A, property X=2 and event B queued in that order, A's handler still sees the old
    // X and B's sees 2. Lines of another kind, or with too few fields, are ignored.
    const QString& kind = fields.value(0);
    if (kind == QLatin1String("ret")) {
        takeResult(fields);
    } else if (kind == QLatin1String("prop") && fields.size() >= 3 && pending_.isEmpty()) {
        properties_.insert(fields[1], fields[2]);
    } else if ((kind == QLatin1String("prop") && fields.size() >= 3) ||
               (kind == QLatin1String("event") && fields.size() >= 2)) {
        // A value pushed after a waiting event is what a later event sees, not that one.
        pending_.append(fields);
        if (!inCall_)
            deliverPending();
    }
}

void TerminalControl::takeResult(const QStringList& fields)
{
    const bool numbered = fields.size() >= 3;
    // While call 7 is under way, a result numbered 6 is logged and dropped, and one numbered 7
    // ends the wait.
    if (inCall_ && (!numbered || fields[2] == QString::number(callNumber_))) {
        reply_ = fields.value(1);
        return;
    }
    Logger().LogWarning(QStringLiteral("A terminal result of another call was dropped: result {Result}, call "
                                       "{Number}, call under way {Current} {Method}"),
                        {TLogValue(fields.value(1)), TLogValue(numbered ? fields[2] : QStringLiteral("-")),
                         TLogValue(inCall_ ? QString::number(callNumber_) : QStringLiteral("-")),
                         TLogValue(method_)});
}

void TerminalControl::deliverPending()
{
    while (!pending_.isEmpty() && !inCall_) {
        // Taken off the queue before the handler runs, because a handler that opens a window can
        // re-enter this method through its event loop. Without a sink the event is dropped, but
        // queued properties are still stored.
        const QStringList line = pending_.takeFirst();
        if (line[0] == QLatin1String("prop"))
            properties_.insert(line[1], line[2]);
        else if (sink_)
            sink_->controlEvent(line[1], line.mid(2));
    }
}

#include "moc_TerminalControl.cpp"
