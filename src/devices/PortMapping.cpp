/*
 * Turns port names into a serial device path or a TCP host and port by trying them in turn as no
 * port, COM and TCP, and reports a name that fits none through Kind instead of an exception.
 */
#include "devices/PortMapping.h"

#include "frame/config/IniAccess.h"

#include <QRegularExpression>

PortMapping::PortMapping(QString serialDevicePattern)
    : pattern_(std::move(serialDevicePattern))
{}

PortMapping PortMapping::fromIni(const IniAccess& ini)
{
    return PortMapping(
        ini.ReadString(QStringLiteral("Hardware"), QStringLiteral("SerialDevice"), defaultPattern()));
}

PortTarget PortMapping::resolve(const QString& portName) const
{
    const QString name = portName.trimmed();
    PortTarget target;
    if (name.isEmpty() || name.compare(QStringLiteral("COM0"), Qt::CaseInsensitive) == 0)
        return target;
    // One to three digits without a leading zero, so COM01 and COM1000 end as Unknown.
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]{0,2})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tcp(QStringLiteral("^TCP:([^:]+):([0-9]{1,5})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch match = com.match(name); match.hasMatch()) {
        target.kind = PortTarget::Kind::Serial;
        // A copy, since replace changes the string in place; COM3 gives 3 - 1 = 2 and so
        // /dev/ttyS2 with the default pattern.
        QString device = pattern_;
        target.device = device.replace(QStringLiteral("%d"), QString::number(match.captured(1).toInt() - 1));
        return target;
    }
    if (const QRegularExpressionMatch match = tcp.match(name); match.hasMatch()) {
        const int port = match.captured(2).toInt();
        // The expression lets five digits through, so TCP:host:70000 matches but fails here and
        // falls to Unknown.
        if (port > 0 && port <= 65535) {
            target.kind = PortTarget::Kind::Tcp;
            target.host = match.captured(1);
            target.port = quint16(port);
            return target;
        }
    }
    target.kind = PortTarget::Kind::Unknown;
    target.device = name;
    return target;
}
