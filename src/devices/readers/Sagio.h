#pragma once

#include "devices/ByteTransport.h"
#include "devices/DeviceServices.h"
#include "devices/PortMapping.h"
#include "devices/readers/SagioAnswers.h"

#include <functional>
#include <QDateTime>
#include <QObject>
#include <QStringList>

// The purse-card reader's framed protocol on one serial port: one command at a time, each answer waited
// for with the event loop running. A command refused while busy or suspended does nothing.
class TSagio : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        bool EnableLogging = false;
        bool IgnoreSequenceError = false;
        int TimeoutMS = 3000;
    };

    TSagio(DeviceServices services, PortMapping ports, Settings settings, QObject* parent = nullptr);
    // With logging on, the log is saved as sagio.log in the program's folder.
    ~TSagio() override;

    // Writing n puts the reader on "COMn".
    void SetPort(int number);
    const QString& PortName() const { return port_.PortName(); }
    bool Connected() const { return port_.Connected(); }
    bool Open();
    void Close();

    bool IsBusy() const { return busy_; }
    bool Suspend = false;

    void ResetProtocol();
    // False when refused (busy or suspended); raises when the reader gives no sound answer.
    bool GetCardInformation(SagioCardInformation& response);
    void GetAmountLimit(SagioAmountLimit& limit);
    void GetTransactionResult(SagioTransactionResult& response);
    // Charges the purse (a negative amount loads it) and follows the transaction to its end; true when
    // it completed. A garbled or missing answer to the charge ends the card's transaction first.
    bool Purse(const QByteArray& cardSerial, qint32 amount1, qint32 amount2, qint32 amount3);
    // Asks a running purse transaction to end with the card's removal.
    void RemoveCardRequest() { removeRequested_ = true; }

    // Each status of a running purse transaction.
    std::function<void(const SagioTransactionResult& status)> OnSagioTransactionEvent;

    const QStringList& LogLines() const { return log_; }

private:
    // The answer frame, empty when none came whole, sound and in time.
    QByteArray exchange(quint8 command, quint8 sequence, const QByteArray& data, int expectedLength);
    quint8 nextSequence();
    bool removeCard();
    void received(const QByteArray& data);
    void addLog(const QString& text);

    DeviceServices services_;
    PortMapping ports_;
    Settings settings_;
    ByteTransport port_;
    int LastTransactionNumber = -1;
    QByteArray buffer_;
    bool busy_ = false;
    bool removeRequested_ = false;
    QStringList log_;
};
