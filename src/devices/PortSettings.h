#pragma once

#include <QSerialPort>
#include <QString>

class ConfigSection;
struct DeviceServices;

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
};
