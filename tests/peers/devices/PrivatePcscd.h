#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A smart-card service of the test's own with one virtual reader of two slots, on loopback ports of its
// own, so that no other test and no service of the machine is touched. The service's folder is a private
// mount of the test's folder, and the program talks to it through the socket in that folder: make one
// before the program's first smart-card call. Stopped and started again, it is the reader unplugged and
// plugged in again: the service lists its reader only while it runs.
class PrivatePcscd
{
public:
    PrivatePcscd();
    ~PrivatePcscd();

    bool started() const { return started_; }
    // False when it did not say it was ready in time.
    bool start();
    void stop();
    // The name of the reader in slot 0 or 1, as the service lists it.
    static QString readerName(int slot);
    // The loopback port a card in that slot connects to.
    quint16 cardPort(int slot) const { return quint16(firstPort_ + slot); }
    // Waits until the service counts no card in the slot. It notices a card taken off only at its next
    // look at the reader: a till started before then finds the card still there and loses it as it reads.
    static bool slotEmptied(int slot);

private:
    static quint16 freePortPair();

    QTemporaryDir folder_;
    QString run_;
    QString conf_;
    QString log_;
    quint16 firstPort_ = 0;
    QProcess daemon_;
    bool started_ = false;
};
