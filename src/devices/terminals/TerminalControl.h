#pragma once

#include <optional>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpSocket>

// Who hears a terminal control's events; a window that borrows the control puts itself in for a while.
class TerminalControlEvents
{
public:
    virtual ~TerminalControlEvents() = default;
    virtual void controlEvent(const QString& name, const QStringList& args) = 0;
};

// Our own stand-in for a terminal vendor's control: its methods, properties and events carried over a
// TCP line to the terminal's gateway. A method waits for its integer result; properties are the values
// the gateway last pushed; events reach the sink on the main thread, never inside a method call. A lost
// line is the event "ConnectionLost". Each call is announced by its number ("seq", n) and a gateway that
// knows numbers echoes it after the result ("ret", result, n): a result of another call is logged and
// dropped. A result without a number is taken as the call's; so that a late one of a call given up
// cannot reach the next call, the line is opened again after a call without an answer.
class TerminalControl : public QObject
{
    Q_OBJECT
public:
    TerminalControl(QString host, quint16 port, QObject* parent = nullptr);
    ~TerminalControl() override;

    // 0 when the gateway cannot be reached or does not answer in time: the call was not accepted.
    int call(const QString& method, const QStringList& args = {}) { return answer(method, args).value_or(0); }
    // The method's result; none when the gateway cannot be reached or does not answer in time.
    std::optional<int> answer(const QString& method, const QStringList& args = {});
    QString property(const QString& name) const { return properties_.value(name); }
    // The property's integer, 0 when it is not one.
    int intProperty(const QString& name) const;
    void setProperty(const QString& name, const QString& value);
    // Whether the line to the gateway is up now.
    bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

    // The sink before; nullptr drops events.
    TerminalControlEvents* setEventSink(TerminalControlEvents* sink);
    TerminalControlEvents* eventSink() const { return sink_; }

    void setCallTimeout(int milliseconds) { callTimeout_ = milliseconds; }

private:
    bool ensureConnected();
    void readLines();
    void handle(const QStringList& fields);
    void deliverPending();

    QString host_;
    quint16 port_;
    QTcpSocket socket_;
    QHash<QString, QString> properties_;
    QList<QStringList> pending_;
    TerminalControlEvents* sink_ = nullptr;
    void takeResult(const QStringList& fields);

    bool inCall_ = false;
    bool reopening_ = false;
    quint64 callNumber_ = 0;
    QString method_;               // of the call under way
    std::optional<QString> reply_; // the result text of the call under way
    int callTimeout_ = 30000;
};
