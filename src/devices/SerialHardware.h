#pragma once

#include "devices/ConfigSection.h"
#include "devices/Peripheral.h"

#include <QDateTime>
#include <QObject>

class ByteTransport;
class THardware;

// The common base of the receipt printer and the customer display: the device's ini section, its port,
// the throttle, and the print job (everything sent to it since the last ClearJob).
class TSerialHardware : public QObject
{
    Q_OBJECT
public:
    TSerialHardware(THardware& owner, const QString& AConfigurationFileName, const QString& SectionKey);
    ~TSerialHardware() override;

    THardware& Hardware() const { return owner_; }
    const ConfigSection& Configuration() const { return Configuration_; }

    const QString& Port() const { return Port_; }
    void SetPort(const QString& port);
    TPeripheral EnableValue() const { return EnableValue_; }
    void SetEnableValue(TPeripheral value) { EnableValue_ = value; }

    // The port component; a display that shares the printer's line uses the printer's.
    ByteTransport* Serial() const { return Serial_; }
    void ShareSerial(ByteTransport* serial);
    bool OwnsSerial() const { return Serial_ == ownSerial_; }
    ByteTransport* OwnSerial() const { return ownSerial_; }

    int MaxBuf() const { return MaxBuf_; }
    int MaxBufWaitMSeconds() const { return MaxBufWaitMSeconds_; }

    // The throttled write of every device method; false when the bytes did not reach the port.
    bool WriteToPort(const QByteArray& s);
    // Whether a write to the port failed since the last ClearWriteFault.
    bool WriteFault() const { return writeFault_; }
    void ClearWriteFault() { writeFault_ = false; }

    const QByteArray& CurrentJob() const { return CurrentJob_; }
    bool CurrentJobEnabled() const { return CurrentJobEnabled_; }
    void SetCurrentJobEnabled(bool enabled) { CurrentJobEnabled_ = enabled; }
    void AddToJob(const QByteArray& bytes);
    void ClearJob() { CurrentJob_.clear(); }
    // Raises "Kan ikke opprette PrintJob fil. Katalogen %s finnes ikke" when the folder is missing; the
    // job then stays.
    void SaveJob(const QString& FileName, bool ClearAfterSave);

protected:
    // The ini sequence of the key, its "#nnn" codes expanded.
    QByteArray Sequence(const QString& key) const;

    THardware& owner_;
    ConfigSection Configuration_;

private:
    QString Port_ = QStringLiteral("COM0");
    TPeripheral EnableValue_ = perNone;
    ByteTransport* ownSerial_;
    ByteTransport* Serial_;
    int MaxBuf_ = 0;
    int MaxBufWaitMSeconds_ = 0;
    QDateTime LastWriteTime_;
    int NumBytesWritten_ = 0;
    bool logToFile_ = false;
    QByteArray CurrentJob_;
    bool CurrentJobEnabled_ = true;
    bool writeFault_ = false;
};
