#pragma once

#include "support/peer/PeerProcess.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The stand-in for the SMS and e-mail addresses (notifypeer.py) on 127.0.0.1: it records each request and
// answers with the status that leads the path.
class NotifyPeer
{
public:
    NotifyPeer() = default;
    NotifyPeer(const NotifyPeer&) = delete;
    NotifyPeer& operator=(const NotifyPeer&) = delete;

    bool start();
    // "http://127.0.0.1:<port>/<status>/": an address under it is answered with that status.
    QString baseUrl(int status) const;
    // The request targets so far, exactly as sent, oldest first.
    QStringList requests() const;
    void forget();

private:
    QString recordFile() const;

    QTemporaryDir folder_;
    PeerProcess server_;
    quint16 port_ = 0;
};
