#pragma once

#include "devices/ModemLines.h"
#include "devices/PortMapping.h"
#include "devices/SerialModemLines.h"

#include <optional>
#include <QObject>
#include <QSerialPort>

class QIODevice;
class QTcpSocket;

// The serial-port component of every device: a serial line or a network printer, written synchronously so
// that a failed write is known at once. What the device answers arrives as DataReceived.
class ByteTransport : public QObject
{
    Q_OBJECT
public:
    explicit ByteTransport(QObject* parent = nullptr);
    ~ByteTransport() override;

    // The port's name as the till knows it ("COM1") and where it leads.
    void SetPort(const QString& portName, const PortTarget& target);
    const QString& PortName() const { return portName_; }
    bool HasPort() const { return target_.kind != PortTarget::Kind::None; }

    void SetBaudRate(int baudRate) { baudRate_ = baudRate; }
    int BaudRate() const { return baudRate_; }
    // 5 to 8.
    void SetDataBits(int dataBits) { dataBits_ = dataBits; }
    void SetParity(QSerialPort::Parity parity) { parity_ = parity; }
    void SetStopBits(QSerialPort::StopBits stopBits) { stopBits_ = stopBits; }
    // The control lines are set to these levels each time a serial port opens. A port without such lines
    // (a pseudo-terminal) opens all the same, its lines as they were.
    void SetModemLines(ModemLineLevels levels, ModemLinesOf linesOf = SerialModemLines::Of);
    // Every byte in and out is written to this file, in hexadecimal, one line per transfer.
    void SetLogFileName(const QString& fileName) { logFileName_ = fileName; }

    // False with ErrorString() when the port cannot be opened; a till without a port opens nothing.
    // A port that reports a fault once open (the device unplugged, the line hung up) is closed at once
    // with its unsent bytes, so that it never keeps the till busy; the next StartComm opens it again.
    bool StartComm();
    void StopComm();
    bool Connected() const;

    // False when the bytes did not all reach the port; ErrorString() tells why.
    bool WriteCommData(const QByteArray& data);
    // Why the port failed last, in the till's words; SystemErrorString() is the system's text for the log.
    const QString& ErrorString() const { return error_; }
    const QString& SystemErrorString() const { return systemError_; }
    // The faults the port has reported since it was made: one for each time a line was lost.
    int PortFaults() const { return portFaults_; }

Q_SIGNALS:
    void DataReceived(const QByteArray& data);

private:
    void setModemLines(QSerialPort& serial);
    void readAvailable();
    void fail(const QString& error, const QString& systemError);
    void portFault(QSerialPort* serial, QSerialPort::SerialPortError fault);
    void closeLost();
    void logTraffic(const char* direction, const QByteArray& data) const;

    QString portName_;
    PortTarget target_;
    int baudRate_ = 9600;
    int dataBits_ = 8;
    QSerialPort::Parity parity_ = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits_ = QSerialPort::OneStop;
    std::optional<ModemLineLevels> modemLineLevels_;
    ModemLinesOf modemLinesOf_;
    QString logFileName_;
    QIODevice* device_ = nullptr;
    QSerialPort* lost_ = nullptr;
    QString error_;
    QString systemError_;
    int portFaults_ = 0;
    // The last fault was one the line recovers from by itself.
    bool transientFault_ = false;
};
