#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

class SimulatorServer;

// A terminal behind its gateway, on 127.0.0.1 in a thread of its own: it answers each method call from
// its script, then pushes the script's property values and events, each after its delay. It echoes the
// call numbers the till sends unless told to be a gateway without them, and keeps the money its script
// moved.
class TerminalSimulator
{
public:
    struct Step
    {
        // "prop", name, value  or  "event", name, args...  or  "charge", øre  or  "drop"
        QStringList line;
        int delayMs = 0;
    };
    struct Reaction
    {
        int result = 1;
        QList<Step> steps;
        // The result is not sent now but during the next call, before that call's own.
        bool resultDuringNextCall = false;
    };

    static Step prop(const QString& name, const QString& value, int delayMs = 0);
    static Step event(const QString& name, const QStringList& args = {}, int delayMs = 0);
    // The terminal takes the money (øre; a refund or load negative) as the step plays.
    static Step charge(qint64 ore, int delayMs = 0);
    // The line to the till drops as the step plays.
    static Step drop(int delayMs = 0);

    TerminalSimulator();
    ~TerminalSimulator();

    quint16 port() const { return port_; }
    // The reaction to every later call of the method (replacing one set before).
    void on(const QString& method, Reaction reaction);
    // The reaction to the next call of the method only; later calls get the standing one.
    void once(const QString& method, Reaction reaction);
    // Off: results go back without the call's number, as an older gateway sends them.
    void setEchoCallNumbers(bool echo);
    // Pushes steps now, as the terminal does on its own.
    void push(const QList<Step>& steps);
    // Drops the till's line, as a terminal that lost power.
    void dropClient();

    // Each call received: method, then its arguments.
    QList<QStringList> calls() const;
    QList<QStringList> callsOf(const QString& method) const;
    // Each property the till wrote: name, value.
    QList<QStringList> writes() const;
    // Each amount the terminal took, in order, and their sum (øre).
    QList<qint64> charges() const;
    qint64 charged() const;

private:
    friend class SimulatorServer;
    Reaction reactionTo(const QString& method);
    bool echoesCallNumbers() const;
    void record(const QStringList& line);
    void recordCharge(qint64 ore);

    QThread thread_;
    SimulatorServer* server_ = nullptr;
    quint16 port_ = 0;
    mutable QMutex mutex_;
    QHash<QString, Reaction> reactions_;
    QHash<QString, QList<Reaction>> once_;
    bool echoCallNumbers_ = true;
    QList<qint64> charges_;
    QList<QStringList> calls_;
    QList<QStringList> writes_;
};
