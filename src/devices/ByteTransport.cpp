#include "devices/ByteTransport.h"

#include <QDateTime>
#include <QFile>
#include <QTcpSocket>

namespace {

constexpr int writeTimeoutMs = 3000;
constexpr int connectTimeoutMs = 3000;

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
    switch (target_.kind) {
    case PortTarget::Kind::None:
        return true;
    case PortTarget::Kind::Unknown:
        error_ = QStringLiteral("Ukjent port %1").arg(portName_);
        return false;
    case PortTarget::Kind::Serial: {
        auto* serial = new QSerialPort(target_.device, this);
        serial->setBaudRate(baudRate_);
        serial->setDataBits(QSerialPort::DataBits(dataBits_));
        serial->setParity(parity_);
        serial->setStopBits(stopBits_);
        if (!serial->open(QIODevice::ReadWrite)) {
            error_ = serial->errorString();
            delete serial;
            return false;
        }
        // Settings a line cannot take are not an error of the open port.
        device_ = serial;
        break;
    }
    case PortTarget::Kind::Tcp: {
        auto* socket = new QTcpSocket(this);
        socket->connectToHost(target_.host, target_.port);
        if (!socket->waitForConnected(connectTimeoutMs)) {
            error_ = socket->errorString();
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

void ByteTransport::StopComm()
{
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
        error_ = QStringLiteral("Porten %1 er ikke åpen").arg(portName_);
        return false;
    }
    logTraffic(">", data);
    if (device_->write(data) != data.size()) {
        error_ = device_->errorString();
        return false;
    }
    while (device_->bytesToWrite() > 0) {
        if (!device_->waitForBytesWritten(writeTimeoutMs)) {
            error_ = device_->errorString();
            return false;
        }
    }
    return true;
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
