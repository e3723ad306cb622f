#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>

class PtyDevice;

// A purse-card reader at the far end of a pseudo-terminal: it answers each whole frame with the frame of
// its command, the card it holds and the statuses it is told to report, and records the commands.
class SagioSimulator : public QObject
{
    Q_OBJECT
public:
    explicit SagioSimulator(PtyDevice& line);

    QByteArray serial = QByteArray::fromHex("0102030405060708");
    qint32 balance = 25000;
    int cardStatus = 0;
    qint32 limit = 100000;
    // The transaction statuses after a purse command, in order; the last one repeats.
    QList<int> transactionStatuses{1, 2, 0};
    bool rejectPurse = false;
    // Commands whose answer carries a wrong check byte, and a wrong sequence number.
    QSet<quint8> garbleCheckByte;
    QSet<quint8> wrongSequence;
    // Commands answered twice, back to back.
    QSet<quint8> answerTwice;

    // Every frame the till sent, whole.
    QList<QByteArray> frames;
    QList<quint8> commands() const;

private:
    void arrived(const QByteArray& bytes);
    void answer(const QByteArray& frame);

    PtyDevice& line_;
    QByteArray pending_;
    int statusIndex_ = 0;
};
