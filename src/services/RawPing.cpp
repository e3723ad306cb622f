/*
 * Finds out whether a host answers one echo request: the name is resolved to an IPv4 address,
 * which is then tried through an ICMP socket or, failing that, the ping program. Both routes wait
 * for the answer in short steps and look in between whether the calling thread has been asked to
 * stop.
 */
#include "services/RawPing.h"

#include <QDeadlineTimer>
#include <QHostInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>

#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The wait for an echo is cut short when the program closes.
constexpr int echoStepMs = 200;

// Reads the flag of the calling thread, which TPingThread::Terminate sets for the ping thread.
bool programClosing()
{
    return QThread::currentThread()->isInterruptionRequested();
}

} // namespace

QHostAddress HostNameToIPv4(const QString& host)
{
    const QHostAddress literal(host.trimmed());
    if (literal.protocol() == QAbstractSocket::IPv4Protocol)
        return literal;
    for (const QHostAddress& address : QHostInfo::fromName(host.trimmed()).addresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address;
    return {};
}

bool TSystemPinger::PingHost(const QString& host)
{
    const QHostAddress address = HostNameToIPv4(host);
    // Nothing is sent for a name that does not resolve: 0.0.0.0 would reach this computer itself.
    if (address.isNull() || address == QHostAddress::AnyIPv4)
        return false;
    // Tests whether there is a value, not what it is: an empty result goes on to the ping program,
    // while a contained false means no echo came and is final.
    if (const std::optional<bool> answered = echoBySocket(address))
        return *answered;
    return echoByProgram(address);
}

std::optional<bool> TSystemPinger::echoBySocket(const QHostAddress& address)
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (socket < 0)
        return std::nullopt;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(address.toIPv4Address());
    // The kernel sets the identifier and the checksum of an unprivileged echo.
    icmphdr request{};
    request.type = ICMP_ECHO;
    request.un.echo.sequence = htons(1);
    bool answered = false;
    if (::sendto(socket, &request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&target),
                 sizeof target) >= 0) {
        const QDeadlineTimer deadline(WaitMs);
        while (!answered && !deadline.hasExpired() && !programClosing()) {
            pollfd wait{socket, POLLIN, 0};
            // Waits for the shorter of the step and the time left: 200 ms with 4900 left, 50 with
            // 50 left.
            const int ready = ::poll(&wait, 1, int(std::min<qint64>(deadline.remainingTime(), echoStepMs)));
            if (ready < 0)
                break;
            if (ready == 0)
                continue;
            icmphdr reply{};
            // A longer reply is cut to the header, which is enough here; a shorter one or another
            // ICMP type is ignored and the wait goes on.
            if (::recv(socket, &reply, sizeof reply, 0) >= ssize_t(sizeof reply) &&
                reply.type == ICMP_ECHOREPLY)
                answered = true;
        }
    }
    ::close(socket);
    return answered;
}

bool TSystemPinger::echoByProgram(const QHostAddress& address)
{
    QProcess ping;
    ping.setProgram(QStringLiteral("ping"));
    // -W takes seconds, so 5000 ms is passed as 5.
    ping.setArguments({QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"),
                       QString::number(WaitMs / 1000), address.toString()});
    ping.start();
    bool finished = ping.waitForStarted(WaitMs);
    // One second more than ping's own wait, so that it can normally end by itself and report
    // through its exit code.
    const QDeadlineTimer deadline(WaitMs + 1000);
    while (finished && !ping.waitForFinished(echoStepMs))
        finished = !deadline.hasExpired() && !programClosing();
    if (!finished) {
        ping.kill();
        ping.waitForFinished(1000);
        return false;
    }
    return ping.exitStatus() == QProcess::NormalExit && ping.exitCode() == 0;
}
