#pragma once

#include <optional>
#include <QHostAddress>
#include <QString>

// One echo request to one address.
class IPinger
{
public:
    virtual ~IPinger() = default;
    // True when the address answered within the wait; a name that does not resolve counts as unanswered.
    virtual bool PingHost(const QString& host) = 0;
};

// The first IPv4 address of a host name or dotted address; a null address when there is none.
QHostAddress HostNameToIPv4(const QString& host);

// The system's echo: an unprivileged ICMP socket where the system allows one, else the system's ping
// program, started without a shell and given only the resolved dotted address.
class TSystemPinger final : public IPinger
{
public:
    static constexpr int WaitMs = 5000;

    bool PingHost(const QString& host) override;

private:
    // Empty when the system gives no unprivileged ICMP socket.
    static std::optional<bool> echoBySocket(const QHostAddress& address);
    static bool echoByProgram(const QHostAddress& address);
};
