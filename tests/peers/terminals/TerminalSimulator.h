#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

class SimulatorServer;

// A terminal behind its gateway, on 127.0.0.1 in a thread of its own: it answers each method call from
// its script, then pushes the script's property values and events, each after its delay.
class TerminalSimulator
{
public:
    struct Step
    {
        QStringList line; // "prop", name, value  or  "event", name, args...
        int delayMs = 0;
    };
    struct Reaction
    {
        int result = 1;
        QList<Step> steps;
    };

    static Step prop(const QString& name, const QString& value, int delayMs = 0);
    static Step event(const QString& name, const QStringList& args = {}, int delayMs = 0);

    TerminalSimulator();
    ~TerminalSimulator();

    quint16 port() const { return port_; }
    // The reaction to every later call of the method (replacing one set before).
    void on(const QString& method, Reaction reaction);
    // Pushes steps now, as the terminal does on its own.
    void push(const QList<Step>& steps);
    // Drops the till's line, as a terminal that lost power.
    void dropClient();

    // Each call received: method, then its arguments.
    QList<QStringList> calls() const;
    QList<QStringList> callsOf(const QString& method) const;
    // Each property the till wrote: name, value.
    QList<QStringList> writes() const;

private:
    friend class SimulatorServer;
    Reaction reactionTo(const QString& method) const;
    void record(const QStringList& line);

    QThread thread_;
    SimulatorServer* server_ = nullptr;
    quint16 port_ = 0;
    mutable QMutex mutex_;
    QHash<QString, Reaction> reactions_;
    QList<QStringList> calls_;
    QList<QStringList> writes_;
};
