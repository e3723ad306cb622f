/*
 * Sets up a serial device from its ini section, limits how fast bytes are written to it and holds
 * the bytes of its print job. Writes leave through the owning hardware object, and one that fails
 * sets a flag that stays up until it is cleared. Writing and job keeping are separate: WriteToPort
 * adds nothing to the job, so a caller that wants the bytes kept also calls AddToJob.
 */
#include "devices/SerialHardware.h"

#include "devices/ByteTransport.h"
#include "devices/Hardware.h"
#include "frame/Exception.h"
#include "frame/Functions.h"
#include "frame/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A blank key keeps the fallback; a value that is not a number gives badNumber.
void readNumber(const ConfigSection& section, const QString& key, int badNumber, int& target)
{
    const QString text = section.value(key).trimmed();
    if (text.isEmpty())
        return;
    bool ok = false;
    const int number = text.toInt(&ok);
    target = ok ? number : badNumber;
}

} // namespace

TSerialHardware::TSerialHardware(THardware& owner, const QString& AConfigurationFileName,
                                 const QString& SectionKey)
    : QObject(&owner)
    , owner_(owner)
    , ownSerial_(new ByteTransport(this))
    , Serial_(ownSerial_)
{
    LastWriteTime_ = owner.Services().clock->now();
    THardware::LoadConfigurationFile(AConfigurationFileName, SectionKey, Configuration_);
    // A MaxBuf that is not a number becomes 0, which turns the throttle off; a bad wait becomes
    // 5000, but a blank one keeps 0.
    readNumber(Configuration_, QStringLiteral("MaxBuf"), 0, MaxBuf_);
    readNumber(Configuration_, QStringLiteral("MaxBufWaitMSeconds"), 5000, MaxBufWaitMSeconds_);
    int baudRate = ownSerial_->BaudRate();
    readNumber(Configuration_, QStringLiteral("Baudrate"), baudRate, baudRate);
    ownSerial_->SetBaudRate(baudRate);
    logToFile_ = Configuration_.value(QStringLiteral("LogToFile")) == QStringLiteral("1");
    // Must follow the reading of LogToFile, because SetPort sets the log file name only when that
    // flag is already up.
    SetPort(Port_);
}

TSerialHardware::~TSerialHardware()
{
    ownSerial_->StopComm();
}

void TSerialHardware::SetPort(const QString& port)
{
    Port_ = port;
    ownSerial_->SetPort(port, owner_.Ports().resolve(port));
    if (logToFile_)
        ownSerial_->SetLogFileName(ProgramFolder::filePath(QStringLiteral("Log/%1.txt").arg(port)));
}

void TSerialHardware::ShareSerial(ByteTransport* serial)
{
    Serial_ = serial ? serial : ownSerial_;
}

bool TSerialHardware::WriteToPort(const QByteArray& s)
{
    const Clock& clock = *owner_.Services().clock;
    if (MaxBuf_ > 0) {
        if (LastWriteTime_.msecsTo(clock.now()) > 1000)
            NumBytesWritten_ = 0;
        // Tests the bytes already counted, before s is added. With MaxBuf 1000, writes of 600 in
        // quick succession bring the count to 600 and 1200; the third waits first and restarts it
        // at 600.
        if (NumBytesWritten_ >= MaxBuf_) {
            owner_.Services().pause(MaxBufWaitMSeconds_);
            NumBytesWritten_ = 0;
        }
    }
    const bool written = owner_.SendToSerial(s);
    writeFault_ = writeFault_ || !written;
    // Bytes that never reached the printer do not fill its buffer.
    if (MaxBuf_ > 0 && written) {
        NumBytesWritten_ += int(s.size());
        LastWriteTime_ = clock.now();
    }
    return written;
}

void TSerialHardware::AddToJob(const QByteArray& bytes)
{
    if (CurrentJobEnabled_)
        CurrentJob_.append(bytes);
}

void TSerialHardware::SaveJob(const QString& FileName, bool ClearAfterSave)
{
    const QString folder = QFileInfo(FileName).absolutePath();
    if (!QDir(folder).exists())
        throw Exception(QStringLiteral("Kan ikke opprette PrintJob fil. Katalogen %1 finnes ikke")
                            .arg(QDir::toNativeSeparators(folder)));
    QFile file(FileName);
    // The flush brings out errors that buffering would hide until the file closes. A throw here
    // leaves the job in memory, so it can be saved again.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(CurrentJob_ + "\r\n") < 0 ||
        !file.flush())
        throw Exception(
            QStringLiteral("Kan ikke skrive PrintJob filen %1 (%2)").arg(FileName, file.errorString()));
    if (ClearAfterSave)
        CurrentJob_.clear();
}

QByteArray TSerialHardware::Sequence(const QString& key) const
{
    return Functions::DecodeCharCodes(Configuration_.value(key));
}

#include "moc_SerialHardware.cpp"
