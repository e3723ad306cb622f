#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

// Where the till learns its own name and network addresses; tests put a fixed network in its place.
class HostAddressSource
{
public:
    virtual ~HostAddressSource() = default;

    // Empty when the system cannot tell.
    virtual QString hostName() const = 0;

    // The addresses of the interfaces that are up, in the system's order (loopback and IPv6 included).
    virtual QList<QHostAddress> addresses() const = 0;

    static const HostAddressSource& system();
};

class SystemHostAddressSource final : public HostAddressSource
{
public:
    QString hostName() const override;
    QList<QHostAddress> addresses() const override;
};
