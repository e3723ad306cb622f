#pragma once

#include <QSerialPort>
#include <QString>

class ByteTransport;
class ConfigSection;
struct DeviceServices;
class PortMapping;

// The line settings of scanner and scale from their ini section. Each bad value is shown with the
// setting's rule and raised again, so the device cannot be made.
struct PortSettings
{
    int port = 0;
    int baudRate = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    int dataBits = 8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;

    enum class Device
    {
        Scanner,
        Scale
    };
    static PortSettings Read(const ConfigSection& section, Device device, const DeviceServices& services);

    // Points the transport at this port, as the mapping resolves it, with these line settings.
    void ApplyTo(ByteTransport& transport, const PortMapping& ports) const;
};
