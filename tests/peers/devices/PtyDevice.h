#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

class QSocketNotifier;

// A device at the far end of a pseudo-terminal: it records every byte the till sends and answers like the
// device when what it received ends with a trigger. Closing it makes the till's writes fail.
class PtyDevice : public QObject
{
    Q_OBJECT
public:
    PtyDevice();
    ~PtyDevice() override;

    // The terminal the till opens.
    const QString& SlavePath() const { return slavePath_; }
    const QByteArray& Received() const { return received_; }
    void ClearReceived() { received_.clear(); }

    // Each time the received bytes end with trigger, the device sends answer; a later answer to the same
    // trigger replaces it (the drawer was shut).
    void AnswerOn(const QByteArray& trigger, const QByteArray& answer);
    // The device speaks on its own (a scanned label).
    void Send(const QByteArray& bytes);
    // The till reaches the terminal by this path too; the link goes with Close().
    void LinkAs(const QString& path);
    // Hangs up: the line is gone for the till. Its links go first, so that the till never reaches a terminal
    // that another program has been given the freed number of since.
    void Close();

Q_SIGNALS:
    // Each chunk the till wrote, after the trigger answers.
    void BytesArrived(const QByteArray& bytes);

private:
    void readAvailable();

    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
    QStringList links_;
    QSocketNotifier* notifier_ = nullptr;
    QByteArray received_;
    QList<QPair<QByteArray, QByteArray>> answers_;
};
