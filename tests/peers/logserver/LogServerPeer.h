#pragma once

#include "support/HangGuard.h"

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>

// The stand-in log server as a real process on 127.0.0.1, seen from a test.
class LogServerPeer
{
public:
    LogServerPeer() = default;
    ~LogServerPeer();
    LogServerPeer(const LogServerPeer&) = delete;
    LogServerPeer& operator=(const LogServerPeer&) = delete;

    // Starts the server (port 0: a free one) with extra switches such as "--mode", "fail" or
    // "--delay-ms", "500", and waits until it listens.
    bool start(const QStringList& switches = {}, quint16 port = 0);
    void stop();

    quint16 port() const { return port_; }
    // "http://127.0.0.1:<port>/".
    QString baseUrl() const;

    // "mode ok|fail|close" or "delay <ms>"; true once the server confirmed it.
    bool command(const QString& line);

    // Every request recorded so far, in the order the server took them, across restarts.
    QList<QJsonObject> records();
    bool waitForRecords(int count, int timeoutMs = HangGuardMs);

private:
    void readOutput();
    bool waitForLine(const QByteArray& prefix, int timeoutMs, QByteArray* found);

    QProcess process_;
    QByteArray pending_;
    QList<QByteArray> lines_;
    QList<QJsonObject> records_;
    quint16 port_ = 0;
};
