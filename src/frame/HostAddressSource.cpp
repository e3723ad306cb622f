/*
 * Reads the machine's host name and network addresses through Qt, asking anew on each call so that
 * a changed network shows up at the next one.
 */
#include "frame/HostAddressSource.h"

#include <QHostInfo>
#include <QNetworkInterface>

const HostAddressSource& HostAddressSource::system()
{
    // Built on the first call and shared by later ones; the returned reference stays valid until
    // the program's static objects are destroyed.
    static const SystemHostAddressSource source;
    return source;
}

QString SystemHostAddressSource::hostName() const
{
    return QHostInfo::localHostName();
}

QList<QHostAddress> SystemHostAddressSource::addresses() const
{
    QList<QHostAddress> result;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& networkInterface : interfaces) {
        const auto flags = networkInterface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        const auto entries = networkInterface.addressEntries();
        for (const QNetworkAddressEntry& entry : entries)
            result.append(entry.ip());
    }
    return result;
}
