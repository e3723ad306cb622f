#include "devices/ByteTransport.h"

#include <cerrno>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QTcpSocket>

#include <utility>

namespace {

constexpr int writeTimeoutMs = 3000;
constexpr int connectTimeoutMs = 3000;

QString lineBrokenText()
{
    return QStringLiteral("forbindelsen til enheten er brutt");
}

QString serialFaultText(QSerialPort::SerialPortError fault)
{
    switch (fault) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("porten finnes ikke");
    case QSerialPort::PermissionError:
        return QStringLiteral("porten er i bruk eller ikke tilgjengelig");
    case QSerialPort::OpenError:
        return QStringLiteral("porten er allerede åpen");
    case QSerialPort::TimeoutError:
        return QStringLiteral("enheten tar ikke imot data");
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::ResourceError:
        return lineBrokenText();
    default:
        return QStringLiteral("ukjent feil på porten");
    }
}

QString deviceFaultText(QIODevice& device)
{
    if (auto* serial = qobject_cast<QSerialPort*>(&device))
        return serialFaultText(serial->error());
    auto* socket = qobject_cast<QTcpSocket*>(&device);
    if (socket && socket->error() == QAbstractSocket::RemoteHostClosedError)
        return lineBrokenText();
    return QStringLiteral("enheten svarer ikke på nettverket");
}

} // namespace

ByteTransport::ByteTransport(QObject* parent)
    : QObject(parent)
{}

ByteTransport::~ByteTransport()
{
    StopComm();
}

void ByteTransport::SetPort(const QString& portName, const PortTarget& target)
{
    StopComm();
    portName_ = portName;
    target_ = target;
}

bool ByteTransport::StartComm()
{
    StopComm();
    error_.clear();
    systemError_.clear();
    switch (target_.kind) {
    case PortTarget::Kind::None:
        return true;
    case PortTarget::Kind::Unknown:
        fail(QStringLiteral("Ukjent port %1").arg(portName_), QString());
        return false;
    case PortTarget::Kind::Serial: {
        auto* serial = new QSerialPort(target_.device, this);
        serial->setBaudRate(baudRate_);
        serial->setDataBits(QSerialPort::DataBits(dataBits_));
        serial->setParity(parity_);
        serial->setStopBits(stopBits_);
        if (!serial->open(QIODevice::ReadWrite)) {
            fail(serialFaultText(serial->error()), serial->errorString());
            delete serial;
            return false;
        }
        // Settings a line cannot take are not an error of the open port.
        if (modemLineLevels_)
            setModemLines(*serial);
        device_ = serial;
        connect(serial, &QSerialPort::errorOccurred, this,
                [this, serial](QSerialPort::SerialPortError fault) { portFault(serial, fault); });
        break;
    }
    case PortTarget::Kind::Tcp: {
        auto* socket = new QTcpSocket(this);
        socket->connectToHost(target_.host, target_.port);
        if (!socket->waitForConnected(connectTimeoutMs)) {
            fail(deviceFaultText(*socket), socket->errorString());
            delete socket;
            return false;
        }
        device_ = socket;
        break;
    }
    }
    connect(device_, &QIODevice::readyRead, this, &ByteTransport::readAvailable);
    return true;
}

void ByteTransport::SetModemLines(ModemLineLevels levels, ModemLinesOf linesOf)
{
    modemLineLevels_ = levels;
    modemLinesOf_ = std::move(linesOf);
}

void ByteTransport::setModemLines(QSerialPort& serial)
{
    const std::unique_ptr<ModemLines> lines = modemLinesOf_(serial);
    const bool requestToSendSet = lines->SetRequestToSend(modemLineLevels_->requestToSend);
    const bool dataTerminalReadySet = lines->SetDataTerminalReady(modemLineLevels_->dataTerminalReady);
    // A refused line leaves its error on the port, and the port is watched for faults only after this.
    if (!requestToSendSet || !dataTerminalReadySet)
        serial.clearError();
}

void ByteTransport::StopComm()
{
    closeLost();
    if (!device_)
        return;
    device_->disconnect(this);
    device_->close();
    device_->deleteLater();
    device_ = nullptr;
}

bool ByteTransport::Connected() const
{
    if (auto* socket = qobject_cast<QTcpSocket*>(device_))
        return socket->state() == QAbstractSocket::ConnectedState;
    return device_ && device_->isOpen();
}

bool ByteTransport::WriteCommData(const QByteArray& data)
{
    if (data.isEmpty())
        return true;
    if (!Connected()) {
        fail(QStringLiteral("Porten %1 er ikke åpen").arg(portName_), QString());
        return false;
    }
    logTraffic(">", data);
    QIODevice* device = device_;
    bool written = device->write(data) == data.size();
    // A fault the line recovers from is waited out, within the one time-out of the write.
    const QDeadlineTimer deadline(writeTimeoutMs);
    while (written && device_ == device && device->bytesToWrite() > 0) {
        transientFault_ = false;
        written = device->waitForBytesWritten(int(deadline.remainingTime())) ||
                  (transientFault_ && !deadline.hasExpired());
    }
    // A serial port that failed has reported its fault, and the transport has let it go.
    if (device_ != device)
        return false;
    if (!written)
        fail(deviceFaultText(*device), device->errorString());
    return written;
}

void ByteTransport::fail(const QString& error, const QString& systemError)
{
    error_ = error;
    systemError_ = systemError.isEmpty() ? error : systemError;
}

void ByteTransport::portFault(QSerialPort* serial, QSerialPort::SerialPortError fault)
{
    if (fault == QSerialPort::NoError || serial != device_)
        return;
    // A line that had nothing to read just then is not lost (a terminal may say it is readable a moment
    // early); the port stopped watching for input at that error, so it is set to watch again.
    if (fault == QSerialPort::ResourceError && serial->errorString() == qt_error_string(EAGAIN)) {
        serial->clearError();
        serial->setReadBufferSize(serial->readBufferSize());
        transientFault_ = true;
        return;
    }
    ++portFaults_;
    fail(serialFaultText(fault), serial->errorString());
    // The lost port is closed with the bytes it still held, so that its notifiers never report a hung-up
    // line without end. It may be reporting from inside one of them, which closing deletes: the close
    // waits until it has returned, or until the line is opened again.
    device_ = nullptr;
    serial->disconnect(this);
    lost_ = serial;
    QMetaObject::invokeMethod(this, &ByteTransport::closeLost, Qt::QueuedConnection);
}

void ByteTransport::closeLost()
{
    delete std::exchange(lost_, nullptr);
}

void ByteTransport::readAvailable()
{
    const QByteArray data = device_->readAll();
    if (data.isEmpty())
        return;
    logTraffic("<", data);
    Q_EMIT DataReceived(data);
}

void ByteTransport::logTraffic(const char* direction, const QByteArray& data) const
{
    if (logFileName_.isEmpty())
        return;
    QFile file(logFileName_);
    if (!file.open(QIODevice::Append))
        return;
    file.write(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz ")).toLatin1() +
               direction + ' ' + data.toHex(' ') + "\r\n");
}

#include "moc_ByteTransport.cpp"
