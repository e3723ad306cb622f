#pragma once

#include <QString>

class IniAccess;

// Where a port name of the registry or of a device section leads on this machine.
struct PortTarget
{
    enum class Kind
    {
        None,    // "COM0" or empty: no port, nothing is written and nothing fails
        Serial,  // a serial device such as /dev/ttyS0
        Tcp,     // a network printer, "TCP:host:port"
        Unknown, // a name this till cannot reach
    };
    Kind kind = Kind::None;
    QString device;
    QString host;
    quint16 port = 0;
};

// Maps the till's port names ("COM1", "TCP:10.0.0.5:9100") to this machine's devices. COM ports are found
// through one setting, "Hardware"/"SerialDevice", a path in which %d stands for the COM number minus one
// (COM1 is /dev/ttyS0 by default).
class PortMapping
{
public:
    explicit PortMapping(QString serialDevicePattern = defaultPattern());
    static PortMapping fromIni(const IniAccess& ini);
    static QString defaultPattern() { return QStringLiteral("/dev/ttyS%d"); }

    PortTarget resolve(const QString& portName) const;
    static QString comName(int number) { return QStringLiteral("COM%1").arg(number); }

private:
    QString pattern_;
};
