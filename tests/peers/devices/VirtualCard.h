#pragma once

#include <mutex>
#include <QByteArray>
#include <thread>

// A contactless card on a slot of the private smart-card service's virtual reader: laid on, it connects to
// the slot's loopback port and gives the same answer to every command; taken off, it hangs up. It answers
// on a thread of its own, as the till's reads wait for it.
class VirtualCard
{
public:
    explicit VirtualCard(QByteArray answer);
    ~VirtualCard();

    // False when the slot could not be reached.
    bool layOn(quint16 port);
    void takeOff();
    // The commands the card was sent, one after the other.
    QByteArray received() const;

private:
    void answer();

    QByteArray answer_;
    int socket_ = -1;
    std::thread thread_;
    mutable std::mutex receivedLock_;
    QByteArray received_;
};
