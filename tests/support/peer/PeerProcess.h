#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// A stand-in peer run as a process of its own: it prints on its standard output where it listens, and ends
// when its standard input closes.
class PeerProcess
{
public:
    PeerProcess() = default;
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Starts the program and waits for its first line; false with the reason in error() when it ends or
    // hangs before that.
    bool start(const QString& program, const QStringList& arguments, QByteArray* firstLine);
    // Closes its input and waits for it to end; kills it when it hangs.
    void stop();
    QString error() const { return error_; }

private:
    QProcess process_;
    QString error_;
};
